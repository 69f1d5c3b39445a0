// Cut and damaged databases: every one either opens, with what could not be read in its
// problem lines, or throws HistoryError; none crashes or reads out of bounds (the sanitize
// build runs these too).
#include "OpenedDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a small database of one owner, one group, one contact and three events: one plain, one in
// the Long form with rtf and utf8 copies, and one whose text holds a 0xFE byte between two parts.
// Damage therefore lands in records of several kinds.
WrittenDatabase Small(int version) {
    WrittenDatabase db;
    db.version = version;
    db.owner = {111111, "annie", "Ann", "Lee", {"ann@example.com"}, "Pa55-secret-word", "Mail-secret-word"};
    db.groups = {{1000, "Friends"}};
    db.contacts.push_back({222222, "Bob", "bobby", "Bob", "Hill", {"bob@example.com"}, 1000});
    db.events.push_back({222222, 1000000000, "first"});
    WrittenEvent rich{222222, 1000000001, "second", 1, WrittenForm::Long};
    rich.rtf = "{\\rtf1 second}";
    rich.utf8 = "second";
    db.events.push_back(rich);
    db.events.push_back({222222, 1000000002, "page\xFEhttp://example.com/", 4});
    return db;
}

// Opens and reads everything; true when it opened.
bool OpenAndReadAll(const std::string& index, const std::string& data, bool recover, bool withIndex = true) {
    try {
        const OpenedDatabase opened(index, data, recover, withIndex);
        for (const EventPlace& place : opened.database.Events()) {
            // A ReadEvent that throws on one place is swallowed so the remaining places are still
            // read. Only a throw from the constructor counts as not opening.
            try {
                opened.database.ReadEvent(place);
            } catch (const HistoryError&) {
            }
        }
        // No problem line may quote the "secret-word" strings that Small puts in the owner record,
        // however the bytes around them are damaged.
        for (const std::string& problem : opened.AllProblems()) EXPECT_EQ(std::string::npos, problem.find("secret-word"));
        return true;
    } catch (const HistoryError& error) {
        // A refusal must carry a message, so an empty what() fails the test.
        EXPECT_NE(std::string(error.what()), "");
        return false;
    }
}

class HistoryDamagedDatabase : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryDamagedDatabase, ::testing::Values(10, 14, 17),
                         [](const ::testing::TestParamInfo<int>& info) { return "Version" + std::to_string(info.param); });

TEST_P(HistoryDamagedDatabase, SurvivesEveryCut) {
    const WrittenFiles files = WriteHistoryDatabase(Small(GetParam()));
    // Cuts step by 7 up to and including dataUsed. For example, a dataUsed of 300 gives 43 cuts
    // (0, 7, ..., 294), each read once without recovery and once with it.
    for (std::size_t size = 0; size <= files.dataUsed; size += 7) {
        for (bool recover : {false, true}) OpenAndReadAll(files.index, files.data.substr(0, size), recover);
    }
    // The index is cut in steps of 3 against the whole data file, read only without recovery.
    for (std::size_t size = 0; size <= files.indexUsed; size += 3) OpenAndReadAll(files.index.substr(0, size), files.data, false);
}

TEST_P(HistoryDamagedDatabase, SurvivesFlippedBytes) {
    const WrittenFiles files = WriteHistoryDatabase(Small(GetParam()));
    for (std::size_t at = 0; at < files.dataUsed; ++at) {
        // A fresh copy for each position keeps exactly one byte different from the original. The
        // substr also drops the tail past dataUsed.
        std::string data = files.data.substr(0, files.dataUsed);
        // Flips one bit chosen by position. For example, byte 10 gets mask 1 << 2 = 4, so over
        // eight neighbouring bytes every bit position is tried.
        data[at] = static_cast<char>(data[at] ^ (1 << (at % 8)));
        OpenAndReadAll(files.index, data, false);
        OpenAndReadAll(files.index, data, true);
    }
    for (std::size_t at = 0; at < files.indexUsed; ++at) {
        std::string index = files.index.substr(0, files.indexUsed);
        // Index bytes are complemented whole rather than one bit at a time.
        index[at] = static_cast<char>(index[at] ^ 0xFF);
        OpenAndReadAll(index, files.data, false);
    }
}

TEST_P(HistoryDamagedDatabase, NamesTheRecordCutShort) {
    const WrittenFiles files = WriteHistoryDatabase(Small(GetParam()));
    // Cut inside the last event: its length now runs past the end of the file.
    const std::size_t last = files.eventOffsets.back();
    // Keeping 40 bytes past the start of the last event leaves its length readable while the body
    // it announces is cut off.
    const OpenedDatabase opened(files.index, files.data.substr(0, last + 40));
    EXPECT_EQ(2u, opened.database.Events().size());
    ASSERT_EQ(1u, opened.AllProblems().size());
    // find returning 0 makes this a prefix match: the message must start with the entry, the
    // offset where the cut record begins, and the complaint about its length.
    EXPECT_EQ(0u, opened.AllProblems()[0].find("entry 2004 at offset " + std::to_string(last) + " of the data file: its length"));
}

TEST(HistoryDamagedDatabase, ThrowsWhenNothingIsReadable) {
    for (bool withIndex : {false, true}) {
        try {
            // An index of 300 bytes of 0x11 and a data file of 5000 zero bytes, tried with and
            // without the index. Both must fail with the same message.
            const OpenedDatabase opened(std::string(300, '\x11'), std::string(5000, '\0'), false, withIndex);
            ADD_FAILURE() << "opened a database with nothing in it";
        } catch (const HistoryError& error) {
            EXPECT_EQ(0u, std::string(error.what()).find("The database holds nothing readable"));
        }
    }
}

TEST(HistoryDamagedDatabase, ReadEventThrowsWhenThePlaceNoLongerHoldsAnEvent) {
    const WrittenFiles files = WriteHistoryDatabase(Small(17));
    const OpenedDatabase opened(files);
    EventPlace place = opened.database.Events()[0];
    // The owner's offset holds a real record, just not an event, so ReadEvent must refuse it
    // rather than read owner bytes as an event.
    place.offset = files.ownerOffset;
    EXPECT_THROW(opened.database.ReadEvent(place), HistoryError);
    // Two bytes before the end leave too little room for any record, so the read must throw, not
    // run past the end.
    place.offset = files.data.size() - 2;
    EXPECT_THROW(opened.database.ReadEvent(place), HistoryError);
}

}  // namespace
