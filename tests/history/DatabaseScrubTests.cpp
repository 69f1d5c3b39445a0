/*
 * Checks ScrubDatabase on a database full of private names, addresses, texts and numbers, written
 * in each layout version. The scrubbed data file is searched for every private text and for every
 * number in decimal and in four-byte form. The original and the scrubbed copy are then both opened
 * and compared. The copy must keep the data file's size and the index byte for byte, open without
 * problems, and hold the same groups, contacts and events. Texts become x's of equal length, and
 * numbers are mapped through scrubbed.numbers to different values with the same digit count.
 */
#include "history/DatabaseScrub.h"

#include "OpenedDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listed appears only inside the text of the event from Stranger. The number map must therefore
// also cover numbers found in event bodies, not just in user records.
constexpr std::uint32_t Owner = 111111, Bob = 222222, Listed = 555555, Stranger = 99999;

WrittenDatabase Private(int version) {
    WrittenDatabase db;
    db.version = version;
    db.owner = {Owner, "annie", "Annabel", "Leeward", {"ann@example.com", "ann@work.example"}, "Pa55-secret-word", "Mail-secret-word"};
    db.groups = {{1000, "Bowling club"}};
    db.contacts.push_back({Bob, "Bobby at work", "bobbers", "Robert", "Hillside", {"bob@example.com"}, 1000});
    // A contact with number 0, which must still be 0 after scrubbing.
    db.contacts.push_back({0, "Nameless friend"});
    db.events.push_back({Bob, 1000000000, "meet at the station"});
    WrittenEvent rich{Bob, 1000000001, "see you soon", 1, WrittenForm::Long, true};
    rich.rtf = "{\\rtf1 see you soon}";
    rich.utf8 = "see you soon \xC3\xA4";
    db.events.push_back(rich);
    db.events.push_back({Bob, 1000000002, "holiday pictures\xFEhttp://photos.example.com/", 4});
    db.events.push_back({Stranger, 1000000003, "1\xFE" "555555\xFE" "listedfriend\xFE", 19});
    WrittenEvent file{Bob, 1000000004, "the report", 3, WrittenForm::FileRequest};
    file.fileName = "quarterly.xls";
    file.fileSize = 999;
    db.events.push_back(file);
    WrittenEvent unreadUrl{Bob, 1000000005, "breaking news\xFEhttp://newsroom.example.org/", 26, WrittenForm::UnreadUrl};
    unreadUrl.unread = true;
    db.events.push_back(unreadUrl);
    // staleCopy leaves an old copy in a freed slot. The recovering open at the end shows that this
    // copy is scrubbed too.
    db.staleCopy = true;
    return db;
}

// Substrings searched for in the scrubbed data. Several of them, such as "mailuser" and "chess",
// are not set in Private and are searched for all the same.
const std::vector<std::string> PrivateTexts = {"annie", "Annabel", "Leeward", "ann@", "secret-word", "Bowling", "Bobby", "bobbers", "Robert",
                                               "Hillside", "bob@", "Nameless", "station", "see you", "holiday", "photos", "listedfriend",
                                               "report", "quarterly", "mailuser", "pop.example", "msg.wav", "chess",
                                               "breaking", "newsroom"};

class HistoryDatabaseScrub : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryDatabaseScrub, ::testing::Values(10, 14, 17, 18, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Version" + std::to_string(info.param); });

TEST_P(HistoryDatabaseScrub, LeavesNoTextOrNumberButTheSameCounts) {
    const WrittenFiles files = WriteHistoryDatabase(Private(GetParam()));
    const ScrubbedDatabase scrubbed = ScrubDatabase(files.index, files.data);
    // Equal sizes keep every record at its old offset, which is why the index can stay unchanged.
    EXPECT_EQ(files.data.size(), scrubbed.data.size());
    EXPECT_EQ(files.index, scrubbed.index);
    for (const std::string& text : PrivateTexts) EXPECT_EQ(std::string::npos, scrubbed.data.find(text)) << text;
    for (std::uint32_t number : {Owner, Bob, Listed, Stranger}) {
        ASSERT_EQ(1u, scrubbed.numbers.count(number)) << number;
        EXPECT_NE(number, scrubbed.numbers.at(number));
        // The mapped number keeps its digit count. For example, 222222 must become another
        // six-digit number, so decimal text inside events keeps its length.
        EXPECT_EQ(std::to_string(number).size(), std::to_string(scrubbed.numbers.at(number)).size());
        EXPECT_EQ(std::string::npos, scrubbed.data.find(std::to_string(number))) << number;
        // The number as it is stored, in four little-endian bytes. For example, 111111 is
        // 0x0001B207 and is stored as 07 B2 01 00.
        const std::string stored{static_cast<char>(number), static_cast<char>(number >> 8), static_cast<char>(number >> 16), static_cast<char>(number >> 24)};
        EXPECT_EQ(std::string::npos, scrubbed.data.find(stored)) << number;
    }

    const OpenedDatabase original(files), copy(scrubbed.index, scrubbed.data);
    // front() is streamed only when the expectation fails, that is, when the list is not empty.
    EXPECT_TRUE(copy.AllProblems().empty()) << copy.AllProblems().front();
    EXPECT_EQ(scrubbed.numbers.at(Owner), copy.database.Owner().number);
    EXPECT_EQ(original.database.Groups().size(), copy.database.Groups().size());
    ASSERT_EQ(original.database.Contacts().size(), copy.database.Contacts().size());
    EXPECT_EQ(scrubbed.numbers.at(Bob), copy.database.Contacts()[0].number);
    EXPECT_EQ(0u, copy.database.Contacts()[1].number);
    // Thirteen x's, as many as there are characters in "Bobby at work".
    EXPECT_EQ("xxxxxxxxxxxxx", copy.database.Contacts()[0].displayName);
    const std::vector<HistoryEvent> before = original.Events(), after = copy.Events();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(before[k].kind, after[k].kind);
        EXPECT_EQ(before[k].time, after[k].time);
        EXPECT_EQ(scrubbed.numbers.at(before[k].contact), after[k].contact);
        // Each event text keeps its length, filled with x's.
        EXPECT_EQ(std::string(before[k].text.size(), 'x'), after[k].text);
        EXPECT_EQ(before[k].address.size(), after[k].address.size());
    }
    ASSERT_EQ(1u, after[3].contacts.size());
    // after[3] is the event from Stranger. It lists one contact, whose number is mapped and whose
    // nick of 12 letters becomes 12 x's.
    EXPECT_EQ(scrubbed.numbers.at(Listed), after[3].contacts[0].first);
    EXPECT_EQ("xxxxxxxxxxxx", after[3].contacts[0].second);
    // Thirteen x's for the 13 characters of "quarterly.xls".
    EXPECT_EQ("xxxxxxxxxxxxx", after[4].fileName);
    // The stale copy in its freed slot is scrubbed as well: the scan finds no more than before.
    const OpenedDatabase recovered(scrubbed.index, scrubbed.data, true);
    EXPECT_EQ(before.size(), recovered.database.Events().size());
}

}  // namespace
