// Every single byte: a small database holding every kind of record is read once whole,
// then again with each byte of its data file, and each byte of its index, changed in turn
// (to its complement), all in memory, up to the end of the last record and entry. Each reading must give the same owner, contacts and
// events as the original, or report a problem; a changed byte inside one field the layout
// cannot check (a text, a time, a number) may change that field alone.
#include "HistoryDatabaseWriter.h"
#include "history/HistoryDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace {

constexpr std::uint32_t Owner = 111111, Bob = 222222, Carol = 333333;

WrittenDatabase EveryKind(int version) {
    WrittenDatabase db;
    db.version = version;
    db.owner = {Owner, "annie", "Ann", "Lee", {"ann@example.com", "ann@work.example"}, "Pa55-secret", "Mail-secret"};
    db.groups = {{1000, "Friends"}, {1001, "Work"}};
    db.contacts.push_back({Bob, "Bob at work", "bobby", "Bob", "Hill", {"bob@example.com"}, 1001, 2});
    db.contacts.push_back({Carol, "Carol", "caz", "Carol", "King", {}, 1000, 3});
    db.contacts.push_back({444444, "Gone", "gone", "", "", {}, 0, 5});
    const auto add = [&db](std::uint16_t type, const std::string& text, WrittenForm form = WrittenForm::Short) -> WrittenEvent& {
        db.events.push_back({Bob, 1000000000 + static_cast<std::uint32_t>(db.events.size()) * 60, text, type, form});
        return db.events.back();
    };
    add(1, "hello Bob");
    add(1, "hi Ann").sent = true;
    add(1, "not read yet").unread = true;
    add(1, "binned").deleted = true;
    WrittenEvent& rich = add(1, "plain", WrittenForm::Long);
    rich.rtf = "{\\rtf1\\ansi plain}";
    rich.utf8 = "pl\xC3\xA4in";
    add(4, "a page\xFEhttp://example.com/");
    add(4, "later\xFEhttp://example.org/", WrittenForm::LaterUrl);
    add(6, "bobby\xFE" "Bob\xFEHill\xFE" "bob@example.com\xFE" "1\xFE" "please add me");
    add(7, "no thanks");
    add(8, "");
    add(9, "ICQ\xFE\xFE\xFEsystem@example.com\xFE" "3\xFEServer notice");
    add(12, "bobby\xFE" "Bob\xFEHill\xFE" "bob@example.com\xFE" "1");
    add(13, "web\xFEW\xFEP\xFEweb@example.com\xFE" "3\xFEhello");
    add(14, "mail\xFE\xFE\xFEm@example.com\xFE" "3\xFEhi");
    add(19, "2\xFE" "555555\xFE" "eve\xFE" "666666\xFE" "dan\xFE");
    add(2, "let's chat", WrittenForm::ChatRequest);
    WrittenEvent& file = add(3, "photos", WrittenForm::FileRequest);
    file.fileName = "beach.jpg";
    file.fileSize = 123456;
    db.events.push_back({Carol, 1000001000, "to Carol"});
    return db;
}

// What a reading gave, field by field, and whether it reported a problem.
struct Reading {
    bool reported = false;
    std::map<std::string, std::string> fields;
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "|";
    return joined;
}

void AddEvent(const HistoryEvent& event, std::map<std::string, std::string>& fields) {
    std::string key = "event " + std::to_string(event.entry);
    while (fields.count(key + " kind")) key += "'";
    const auto put = [&](const char* name, const std::string& value) { fields[key + " " + name] = value; };
    put("kind", std::to_string(static_cast<int>(event.kind)));
    put("type", std::to_string(event.type));
    put("contact", std::to_string(event.contact));
    put("time", std::to_string(event.time));
    put("flags", std::to_string(event.sent) + std::to_string(event.unread) + std::to_string(event.deleted) +
                     std::to_string(event.recovered) + std::to_string(event.timeKnown) + std::to_string(event.directionKnown));
    put("text", event.text);
    put("rtf", event.rtf);
    put("utf8", event.utf8);
    put("address", event.address);
    put("sender", Joined({event.nick, event.first, event.last, event.email}));
    std::string contacts;
    for (const auto& [number, nick] : event.contacts) contacts += std::to_string(number) + " " + nick + "|";
    put("contacts", contacts);
    put("fileName", event.fileName);
    put("fileSize", std::to_string(event.fileSize));
}

// The bytes of a file held by the test, read where they are: the readings change one
// byte of the same string tens of thousands of times.
class BytesInPlace final : public DatabaseBytes {
public:
    explicit BytesInPlace(const std::string& bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        if (count) std::memcpy(buffer, bytes_.data() + offset, count);
        return true;
    }

private:
    const std::string& bytes_;
};

Reading Read(const std::string& index, const std::string& data) {
    Reading reading;
    try {
        const BytesInPlace indexBytes(index), dataBytes(data);
        const HistoryDatabase database(&indexBytes, dataBytes, HistoryReadOptions{});
        for (const ReadProblem& problem : database.Problems())
            if (problem.outcome != ReadProblem::Outcome::Note) reading.reported = true;
        std::map<std::string, std::string>& fields = reading.fields;
        const HistoryOwner& owner = database.Owner();
        fields["owner number"] = std::to_string(owner.number);
        fields["owner names"] = Joined({owner.nick, owner.first, owner.last});
        fields["owner emails"] = Joined(owner.emails);
        for (const HistoryGroup& group : database.Groups()) fields["group " + std::to_string(group.id)] = group.name;
        for (std::size_t k = 0; k < database.Contacts().size(); ++k) {
            const HistoryContact& contact = database.Contacts()[k];
            const std::string key = "contact " + std::to_string(k);
            fields[key + " number"] = std::to_string(contact.number);
            fields[key + " names"] = Joined({contact.displayName, contact.nick, contact.first, contact.last});
            fields[key + " emails"] = Joined(contact.emails);
            fields[key + " group"] = std::to_string(contact.group);
            fields[key + " state"] = std::to_string(contact.onList) + std::to_string(contact.awaitingAuthorization) +
                                     std::to_string(contact.removed) + std::to_string(contact.recovered);
        }
        for (const EventPlace& place : database.Events()) {
            try {
                AddEvent(database.ReadEvent(place), fields);
            } catch (const HistoryError&) {
                reading.reported = true;
            }
        }
    } catch (const HistoryError&) {
        reading.reported = true;
    }
    return reading;
}

// The fields that differ between two readings.
std::set<std::string> Differences(const Reading& a, const Reading& b) {
    std::set<std::string> keys;
    for (const auto& [key, value] : a.fields) {
        const auto other = b.fields.find(key);
        if (other == b.fields.end() || other->second != value) keys.insert(key);
    }
    for (const auto& [key, value] : b.fields)
        if (!a.fields.count(key)) keys.insert(key);
    return keys;
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

struct ByteRange {
    std::size_t from = 0, to = 0;  // [from, to)
    bool Holds(std::size_t at) const { return at >= from && at < to; }
};

// Where the fields the layout cannot check lie in the original data file: each user
// record whole (its names, numbers and group), and in each event its number, its text
// and its time, and the rest of the record for the copies and the file's name and size.
class Unchecked {
public:
    Unchecked(const WrittenDatabase& db, const WrittenFiles& files) : data_(files.data) {
        user_.push_back({{"owner ", "group "}, Record(files.ownerOffset)});
        for (std::size_t k = 0; k < files.contactOffsets.size(); ++k)
            user_.push_back({{"contact " + std::to_string(k) + " "}, Record(files.contactOffsets[k])});
        for (std::size_t k = 0; k < files.eventOffsets.size(); ++k) {
            const std::size_t at = files.eventOffsets[k];
            const std::size_t textLength = static_cast<unsigned char>(data_[at + 0x28]) | static_cast<unsigned char>(data_[at + 0x29]) << 8;
            EventFields fields;
            fields.record = Record(at);
            fields.number = {at + 0x24, at + 0x28};
            fields.text = {at + 0x2A, at + 0x2A + textLength};
            fields.time = {at + 0x2A + textLength + 10, at + 0x2A + textLength + 14};
            events_["event " + std::to_string(2001 + db.contacts.size() + k) + " "] = fields;
        }
    }

    // True when the fields that changed are of one record, lie where the changed byte is,
    // and are fields no layout can check: a user record's names, addresses and numbers (a
    // contact's state is checked), or one of an event's number, time, stored text (with
    // the fields split from it), copies and file.
    bool Allows(const std::set<std::string>& changed, std::size_t at) const {
        for (const auto& [prefixes, range] : user_) {
            bool all = range.Holds(at);
            for (const std::string& field : changed) {
                bool ours = false;
                for (const std::string& prefix : prefixes) ours = ours || field.rfind(prefix, 0) == 0;
                all = all && ours && field.find(" state") == std::string::npos;
            }
            if (all) return true;
        }
        for (const auto& [prefix, fields] : events_) {
            std::set<std::string> names;
            for (const std::string& field : changed)
                if (field.rfind(prefix, 0) == 0) names.insert(field.substr(prefix.size()));
            if (names.size() != changed.size()) continue;
            const bool textOnly = [&] {
                for (const std::string& name : names)
                    if (name != "text" && name != "address" && name != "sender" && name != "contacts") return false;
                return true;
            }();
            if (textOnly) return fields.text.Holds(at);
            if (names.size() != 1) return false;
            const std::string& name = *names.begin();
            if (name == "contact") return fields.number.Holds(at);
            if (name == "time") return fields.time.Holds(at);
            if (name == "rtf" || name == "utf8" || name == "fileName" || name == "fileSize")
                return fields.record.Holds(at) && !fields.text.Holds(at);
            return false;
        }
        return false;
    }

private:
    struct EventFields {
        ByteRange record, number, text, time;
    };
    ByteRange Record(std::size_t at) const { return {at, at + 4 + U32At(data_, at)}; }

    const std::string& data_;
    std::vector<std::pair<std::vector<std::string>, ByteRange>> user_;
    std::map<std::string, EventFields> events_;
};

struct Tally {
    std::size_t same = 0, reported = 0, oneField = 0, neither = 0;
};

class HistoryEveryByte : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryEveryByte, ::testing::Values(10, 14, 17),
                         [](const ::testing::TestParamInfo<int>& info) { return "Version" + std::to_string(info.param); });

TEST_P(HistoryEveryByte, GivesTheSameEventsOrReportsAProblem) {
    const WrittenDatabase db = EveryKind(GetParam());
    const WrittenFiles files = WriteHistoryDatabase(db);
    const Reading original = Read(files.index, files.data);
    ASSERT_FALSE(original.reported);
    ASSERT_EQ(original.fields.count("event " + std::to_string(2001 + db.contacts.size() + db.events.size() - 1) + " text"), 1u);
    const Unchecked unchecked(db, files);

    Tally tally;
    const auto judge = [&](const char* file, std::size_t at, const Reading& changed, bool inData) {
        const std::set<std::string> differences = Differences(original, changed);
        if (differences.empty()) {
            ++tally.same;
        } else if (changed.reported) {
            ++tally.reported;
        } else if (inData && unchecked.Allows(differences, at)) {
            ++tally.oneField;
        } else {
            ++tally.neither;
            std::string changedFields;
            for (const std::string& field : differences) changedFields += " [" + field + "]";
            ADD_FAILURE() << "byte " << at << " of the " << file << " changed" << changedFields << " and nothing was reported";
        }
    };
    // Past the last record and the last index entry the pages are empty: nothing reads
    // there unless a scan does, which only a fault elsewhere sets off.
    std::string data = files.data;
    for (std::size_t at = 0; at < files.dataUsed; ++at) {
        data[at] = static_cast<char>(~data[at]);
        judge("data file", at, Read(files.index, data), true);
        data[at] = files.data[at];
    }
    std::string index = files.index;
    for (std::size_t at = 0; at < files.indexUsed; ++at) {
        index[at] = static_cast<char>(~index[at]);
        judge("index", at, Read(index, files.data), false);
        index[at] = files.index[at];
    }
    EXPECT_EQ(tally.neither, 0u);
    std::cout << "version " << GetParam() << ": " << files.dataUsed + files.indexUsed << " bytes changed one at a time: " << tally.same
              << " same events, " << tally.reported << " reported, " << tally.oneField << " changed the one field they lie in, "
              << tally.neither << " neither\n";
}

}  // namespace
