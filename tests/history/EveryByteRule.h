#pragma once

// The rule a damaged database is held to, shared by the single-byte test and the history
// fuzzer: read after changes to a database of every kind of record, it gives the same
// owner, contacts and events as the original, or it reports a problem, or what changed
// lies in fields that hold a changed byte. Header-only: the fuzzer builds without
// GoogleTest.
#include "HistoryDatabaseWriter.h"
#include "history/HistoryDatabase.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace every_byte {

constexpr std::uint32_t Owner = 111111, Bob = 222222, Carol = 333333;

// stamp 0: the version's own; version 19 takes 515, 533 or 545 for 2001b's, 2002a's or
// 2003a's layout.
inline WrittenDatabase EveryKind(int version, std::uint16_t stamp = 0) {
    WrittenDatabase db;
    db.version = version;
    db.stamp = stamp;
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
    if (version == 19) {
        // As the later releases write a plain message: no rich text, the text in UTF-8 alone.
        WrittenEvent& plain = add(1, "", WrittenForm::Long);
        plain.utf8 = "gr\xC3\xBC\xC3\x9F";
        plain.withoutRtf = true;
        if (stamp >= 533) add(26, "news\xFEhttp://example.net/", WrittenForm::UnreadUrl).unread = true;
    }
    db.events.push_back({Carol, 1000001000, "to Carol"});
    return db;
}

// What a reading gave, field by field, and whether it reported a problem.
struct Reading {
    bool reported = false;
    std::map<std::string, std::string> fields;
};

inline std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "|";
    return joined;
}

// An event by where its record lies in the data file.
inline void AddEvent(const HistoryEvent& event, std::uint64_t offset, std::map<std::string, std::string>& fields) {
    const std::string key = "event " + std::to_string(offset);
    const auto put = [&](const char* name, const std::string& value) { fields[key + " " + name] = value; };
    put("entry", std::to_string(event.entry));
    put("kind", std::to_string(static_cast<int>(event.kind)));
    put("type", std::to_string(event.type));
    put("contact", std::to_string(event.contact));
    put("time", std::to_string(event.time));
    put("sent", std::to_string(event.sent));
    put("unread", std::to_string(event.unread));
    put("deleted", std::to_string(event.deleted));
    put("marks", std::to_string(event.recovered) + std::to_string(event.timeKnown) + std::to_string(event.directionKnown));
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

inline Reading Read(const std::string& index, const std::string& data) {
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
                AddEvent(database.ReadEvent(place), place.offset, fields);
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
inline std::set<std::string> Differences(const Reading& a, const Reading& b) {
    std::set<std::string> keys;
    for (const auto& [key, value] : a.fields) {
        const auto other = b.fields.find(key);
        if (other == b.fields.end() || other->second != value) keys.insert(key);
    }
    for (const auto& [key, value] : b.fields)
        if (!a.fields.count(key)) keys.insert(key);
    return keys;
}

inline std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

// Which changed bytes may explain a changed field: where each field lies in the original
// data file. A user record's fields lie anywhere in it. An event's number, text (with the
// fields split from it), time, direction, filing and flags lie where the layout puts
// them; its kind in its signature and type; its copies and file after its text.
class FieldPlaces {
public:
    explicit FieldPlaces(const WrittenFiles& files) : data_(files.data) {
        user_.push_back({{"owner ", "group "}, Record(files.ownerOffset)});
        for (std::size_t k = 0; k < files.contactOffsets.size(); ++k)
            user_.push_back({{"contact " + std::to_string(k) + " "}, Record(files.contactOffsets[k])});
        for (std::size_t k = 0; k < files.eventOffsets.size(); ++k) {
            const std::size_t at = files.eventOffsets[k];
            const std::size_t textLength = static_cast<unsigned char>(data_[at + 0x28]) | static_cast<unsigned char>(data_[at + 0x29]) << 8;
            const std::size_t after = at + 0x2A + textLength;
            EventFields fields;
            fields.record = Record(at);
            fields.filing = {at + 4, at + 8};
            fields.signature = {at + 0x0C, at + 0x1C};
            fields.flags = {at + 0x1E, at + 0x22};
            fields.type = {at + 0x22, at + 0x24};
            fields.number = {at + 0x24, at + 0x28};
            fields.text = {at + 0x2A, after};
            fields.sent = {after + 4, after + 8};
            fields.time = {after + 10, after + 14};
            fields.entry = {at + 8, at + 12};
            // 2002a's unread URL keeps its text in a block after the 27 zeros, behind the
            // block naming its kind and two lengths.
            if (data_[at + 0x0C] == '\xEA') {
                const std::size_t block = after + 14 + 27;
                const std::size_t kindLength = static_cast<unsigned char>(data_[block]) | static_cast<unsigned char>(data_[block + 1]) << 8;
                const std::size_t count = block + 2 + kindLength + 4;
                fields.blockText = {count + 4, count + 4 + U32At(data_, count)};
            }
            events_["event " + std::to_string(at) + " "] = fields;
        }
    }

    // True when every changed field holds one of the changed bytes (positions in the data
    // file). strict: only the fields no layout can check may change this way (a user
    // record's names, addresses and numbers, not its state; an event's number, time,
    // text, copies and file); else any field may, as a byte of a direction, a type or a
    // flag changed to another value of its set cannot be told from the original.
    bool Explains(const std::set<std::string>& changed, const std::vector<std::size_t>& positions, bool strict) const {
        for (const std::string& field : changed)
            if (!Explained(field, positions, strict)) return false;
        return true;
    }

private:
    struct ByteRange {
        std::size_t from = 0, to = 0;  // [from, to)
        bool Holds(std::size_t at) const { return at >= from && at < to; }
    };
    struct EventFields {
        ByteRange record, filing, entry, signature, flags, type, number, text, sent, time, blockText;
    };

    static bool AnyIn(const std::vector<ByteRange>& ranges, const std::vector<std::size_t>& positions) {
        for (std::size_t at : positions)
            for (const ByteRange& range : ranges)
                if (range.Holds(at)) return true;
        return false;
    }

    bool Explained(const std::string& field, const std::vector<std::size_t>& positions, bool strict) const {
        for (const auto& [prefixes, range] : user_)
            for (const std::string& prefix : prefixes)
                if (field.rfind(prefix, 0) == 0) {
                    if (strict && field.find(" state") != std::string::npos) return false;
                    return AnyIn({range}, positions);
                }
        for (const auto& [prefix, fields] : events_) {
            if (field.rfind(prefix, 0) != 0) continue;
            const std::string name = field.substr(prefix.size());
            if (name == "contact") return AnyIn({fields.number}, positions);
            if (name == "time") return AnyIn({fields.time}, positions);
            if (name == "text" || name == "address" || name == "sender" || name == "contacts")
                return AnyIn(strict ? std::vector<ByteRange>{fields.text, fields.blockText}
                                    : std::vector<ByteRange>{fields.text, fields.blockText, fields.type, fields.signature},
                             positions);
            if (name == "rtf" || name == "utf8" || name == "fileName" || name == "fileSize") {
                for (std::size_t at : positions)
                    if (fields.record.Holds(at) && !fields.text.Holds(at) && !fields.blockText.Holds(at)) return true;
                return false;
            }
            if (strict) return false;
            if (name == "kind" || name == "type") return AnyIn({fields.signature, fields.type}, positions);
            if (name == "sent") return AnyIn({fields.sent}, positions);
            if (name == "unread") return AnyIn({fields.filing}, positions);
            if (name == "deleted") return AnyIn({fields.flags}, positions);
            if (name == "entry") return AnyIn({fields.entry}, positions);
            return false;
        }
        return false;
    }

    ByteRange Record(std::size_t at) const { return {at, at + 4 + U32At(data_, at)}; }

    const std::string& data_;
    std::vector<std::pair<std::vector<std::string>, ByteRange>> user_;
    std::map<std::string, EventFields> events_;
};

}  // namespace every_byte
