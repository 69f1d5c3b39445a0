// The damage old disks do, one case a row: what the export makes of it (events exported,
// records damaged, recovered and unreadable), whether it still calls the database whole,
// and what the pages and problems.txt say.
#include "HistoryDatabaseWriter.h"
#include "SystemDecoder.h"
#include "history/HistoryExport.h"
#include "history/ReadProblems.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t Bob = 2222222;

// Keeps each file the export writes in memory, keyed by its relative name, so the test can read
// the pages back; a second write to the same name replaces the first.
class FilesInMemory final : public ExportFiles {
public:
    void Write(const std::string& relativeName, const std::string& bytes) override { files[relativeName] = bytes; }
    std::map<std::string, std::string> files;
};

// Twelve messages, one of them long enough to span many slots.
WrittenDatabase Twelve() {
    // The twelve events go to Bob one minute apart from time 1000000000, with odd k marked sent
    // and event 5's text replaced by 3000 'x' characters. Each damage case below counts on these
    // offsets and sizes.
    WrittenDatabase db;
    db.version = 17;
    db.owner = {123456, "Me", "Ann", "Lee", {}, "secret", ""};
    db.contacts.push_back({Bob, "Bob"});
    for (std::uint32_t k = 0; k < 12; ++k) {
        WrittenEvent event{Bob, 1000000000 + k * 60, "message " + std::to_string(k)};
        event.sent = k % 2 == 1;
        if (k == 5) event.text = std::string(3000, 'x');
        db.events.push_back(event);
    }
    return db;
}

// Holds one case's copies of the index and data bytes for its damage function to change, and reads
// offsets from the undamaged files so each case can find records by number.
struct Damaged {
    std::string index, data;
    const WrittenFiles& files;

    std::size_t Event(std::size_t k) const { return files.eventOffsets[k]; }
    // Index slots are 20 bytes each after 0x14 + 205 header bytes, with slot 0 the root. So
    // Leaf(0) = 20 + 205 + 20 = 245, and EventLeaf(3) = Leaf(5) = 345.
    std::size_t Leaf(std::size_t k) const { return 0x14 + 205 + 20 * (k + 1); }  // slot 0 is the root
    // The leaf of event k: after the owner's and the contact's.
    std::size_t EventLeaf(std::size_t k) const { return Leaf(2 + k); }
    void Put32(std::string& bytes, std::size_t at, std::uint32_t value) const {
        // Writes the value little-endian: byte 0 is the lowest eight bits. Nothing checks that at
        // + 3 lies inside the string.
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
    }
    std::size_t TextLength(std::size_t k) const {
        // The text length is a little-endian 16-bit field at 0x28 into the event. The text itself
        // starts at 0x2A, which AfterText uses.
        return static_cast<unsigned char>(data[Event(k) + 0x28]) | static_cast<unsigned char>(data[Event(k) + 0x29]) << 8;
    }
    std::size_t AfterText(std::size_t k) const { return Event(k) + 0x2A + TextLength(k); }
};

struct Outcome {
    std::size_t events, damaged, recovered, unreadable;
    bool whole;
};

// One row of the table: a name for SCOPED_TRACE, the bytes to break, the counts the export must
// report, and a phrase problems.txt must contain.
struct DamageCase {
    const char* what;
    std::function<void(Damaged&)> damage;
    Outcome expected;
    const char* problem;  // words the problems name it by; empty when there is none
};

std::vector<DamageCase> Cases() {
    using D = Damaged;
    return {
        {"nothing", [](D&) {}, {12, 0, 0, 0, true}, ""},
        {"a signature one byte off", [](D& d) { d.data[d.Event(3) + 0x0C + 7] ^= 0x40; }, {12, 1, 0, 0, false}, "its signature is damaged"},
        {"a signature two bytes off, the first among them",
         [](D& d) {
             // Changes two signature bytes, the first and the tenth, where the row before changes
             // one.
             d.data[d.Event(3) + 0x0C] = 0x1F;
             d.data[d.Event(3) + 0x0C + 9] ^= 0x01;
         },
         {12, 1, 0, 0, false},
         "its signature is damaged"},
        {"a length that runs into the next record", [](D& d) { d.Put32(d.data, d.Event(2), 64 * 2 + 20); }, {12, 1, 0, 0, false},
         "runs past its fields into other bytes"},
        {"a length past the end of the file", [](D& d) { d.Put32(d.data, d.Event(2), 0x00FFFFF0); }, {11, 0, 0, 1, false},
         "runs past the end of the data file"},
        {"a length too small for its fields", [](D& d) { d.Put32(d.data, d.Event(2), 0x30); }, {11, 0, 0, 1, false}, "the event is cut short"},
        {"a text length one too long",
         [](D& d) {
             // Only the low byte of the length is rewritten. This adds exactly one as long as the
             // stored length is below 255, which holds for "message 4".
             d.data[d.Event(4) + 0x28] = static_cast<char>(d.TextLength(4) + 1);
         },
         {12, 1, 0, 0, false},
         "1 byte of its text is zero"},
        {"the second half of a long message zeroed",
         [](D& d) {
             const std::size_t from = d.Event(5) + 0x2A + 1500;
             // replace with the same count keeps the data file's size, so every later record stays
             // at its offset. Only bytes from 1500 into event 5's text up to event 6 become zeros.
             d.data.replace(from, d.files.eventOffsets[6] - from, d.files.eventOffsets[6] - from, '\0');
         },
         {12, 1, 0, 0, false},
         "the fields after its text are zeros"},
        {"a zeroed block across two records",
         [](D& d) {
             const std::size_t from = d.AfterText(7) - 3;
             // The zeros run from 3 bytes before the end of event 7's text to 40 bytes into event
             // 8. The expected outcome is 11 events, one damaged and one unreadable.
             d.data.replace(from, d.Event(8) + 40 - from, d.Event(8) + 40 - from, '\0');
         },
         {11, 1, 0, 1, false},
         "is too small for a record"},
        {"a time of 0", [](D& d) { d.Put32(d.data, d.AfterText(1) + 10, 0); }, {12, 1, 0, 0, false}, "it has no time"},
        {"a time in the future", [](D& d) { d.Put32(d.data, d.AfterText(1) + 10, 0xF0000000); }, {12, 1, 0, 0, false},
         "lies in the future"},
        {"a direction outside its set", [](D& d) { d.Put32(d.data, d.AfterText(1) + 4, 7); }, {12, 1, 0, 0, false},
         "is neither sent nor received"},
        {"a type outside its set", [](D& d) { d.data[d.Event(1) + 0x22] = 77; }, {12, 1, 0, 0, false}, "its type (77) is none"},
        {"an index pointer off its slot", [](D& d) { d.Put32(d.index, d.EventLeaf(3) + 8, static_cast<std::uint32_t>(d.EventLeaf(4) + 3)); },
         {12, 0, 8, 0, false},
         "its next pointer does not lead to a slot"},
        {"a zeroed part of the index, its root intact",
         [](D& d) { d.index.replace(d.EventLeaf(2) + 4, 20 * 5, 20 * 5, '\0'); },
         {12, 0, 10, 0, false},
         "the index is damaged and no longer leads to 10 records"},
        {"a loop in the chain of entries", [](D& d) { d.Put32(d.index, d.EventLeaf(6) + 8, static_cast<std::uint32_t>(d.EventLeaf(1))); },
         {12, 0, 5, 0, false},
         "no longer leads to 5 records"},
        {"a cut index", [](D& d) { d.index.resize(d.EventLeaf(4) + 10); }, {12, 0, 8, 0, false}, "does not lead to a slot"},
        {"a cut data file", [](D& d) { d.data.resize(d.Event(11) + 40); }, {11, 0, 0, 1, false}, "runs past the end of the data file"},
        {"a root off the slots", [](D& d) { d.Put32(d.index, 0x0C, 7); }, {12, 0, 14, 0, false}, "root pointer (7) does not lead to a slot"},
        {"an unknown version", [](D& d) { d.Put32(d.index, 0x10, 99); }, {12, 0, 14, 0, false}, "unknown database version (99)"},
        {"no index", [](D& d) { d.index.clear(); }, {12, 0, 14, 0, false}, "there is no index file"},
    };
}

// For every row, the counts and Complete() must match. A whole read must leave no problems.txt.
// Any other read must list its problem, link to it, and still show every counted event on the
// contact's page.
TEST(HistoryDamageTable, EveryRecordIsExportedWholeLabelledOrListed) {
    const WrittenDatabase db = Twelve();
    const WrittenFiles files = WriteHistoryDatabase(db);
    const std::unique_ptr<TextDecoder> decoder = SystemDecoder(1252);
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh copies of the written files, so damage never carries over
        // from one row to the next.
        Damaged damaged{files.index, files.data, files};
        c.damage(damaged);
        HistorySource source;
        DatabasePair pair;
        pair.number = "123456";
        pair.where = "2000a/123456.dat";
        // The "no index" row clears the index. Leaving pair.index unset then gives the export a
        // database with no index file at all.
        if (!damaged.index.empty()) pair.index = std::make_unique<MemoryBytes>(damaged.index);
        pair.data = std::make_unique<MemoryBytes>(damaged.data);
        source.databases.push_back(std::move(pair));
        ExportOptions options;
        options.decoder = decoder.get();
        FilesInMemory out;

        const ExportSummary summary = ExportHistory(source, options, out);

        // Gathered into an Outcome so every field can be compared with the row's expected values.
        const Outcome got{summary.events, summary.damaged, summary.recovered, summary.unreadableRecords, summary.Complete()};
        EXPECT_EQ(got.events, c.expected.events);
        EXPECT_EQ(got.damaged, c.expected.damaged);
        EXPECT_EQ(got.recovered, c.expected.recovered);
        EXPECT_EQ(got.unreadable, c.expected.unreadable);
        EXPECT_EQ(got.whole, c.expected.whole);
        const std::string& page = out.files["index.html"];
        if (c.expected.whole) {
            EXPECT_EQ(out.files.count("problems.txt"), 0u);
            EXPECT_EQ(page.find("What could not be read"), std::string::npos);
            continue;
        }
        // A damaged database gives exactly one line in summary.unreadable. That line must start
        // with the database's where path and a colon; rfind at position 0 tests for that prefix.
        ASSERT_EQ(summary.unreadable.size(), 1u);
        EXPECT_EQ(summary.unreadable[0].rfind("2000a/123456.dat: ", 0), 0u) << summary.unreadable[0];
        EXPECT_NE(out.files["problems.txt"].find(c.problem), std::string::npos) << out.files["problems.txt"];
        EXPECT_NE(page.find("<a href=\"problems.txt\">problems.txt</a>"), std::string::npos);
        // Every event the export counts is on the contact's page, the damaged ones labelled.
        const std::string& bob = out.files["2222222 Bob.html"];
        std::size_t blocks = 0, labelled = 0;
        // Counts occurrences of the marker. Stepping at past the match start keeps the same match
        // from being counted twice.
        for (std::size_t at = 0; (at = bob.find("<div class=\"event", at)) != std::string::npos; ++at) ++blocks;
        for (std::size_t at = 0; (at = bob.find("<span class=\"label\">damaged</span>", at)) != std::string::npos; ++at) ++labelled;
        // The export's event count must equal the event blocks written to Bob's page, and its
        // damaged count must equal the labels, so nothing is counted but left out.
        EXPECT_EQ(blocks, c.expected.events);
        EXPECT_EQ(labelled, c.expected.damaged);
    }
}

// The zeroed half of a 3,000-character message: the first half is kept, with no time and
// no sender, labelled damaged in every format, in its place between its neighbours.
TEST(HistoryDamageTable, AMessageWithItsSecondHalfZeroedIsLabelledInEveryFormat) {
    const WrittenFiles files = WriteHistoryDatabase(Twelve());
    std::string data = files.data;
    // The same damage as the table's zeroed-half row, checked here in the text, JSON and CSV
    // output.
    const std::size_t from = files.eventOffsets[5] + 0x2A + 1500;
    data.replace(from, files.eventOffsets[6] - from, files.eventOffsets[6] - from, '\0');
    HistorySource source;
    DatabasePair pair;
    pair.number = "123456";
    pair.where = "123456.dat";
    pair.index = std::make_unique<MemoryBytes>(files.index);
    pair.data = std::make_unique<MemoryBytes>(data);
    source.databases.push_back(std::move(pair));
    const std::unique_ptr<TextDecoder> decoder = SystemDecoder(1252);
    ExportOptions options;
    options.decoder = decoder.get();
    FilesInMemory out;
    ExportHistory(source, options, out);

    const std::string& text = out.files["2222222 Bob.txt"];
    // The damaged entry must sit between messages 4 and 6, in event 5's place, even though its
    // time is lost.
    const std::size_t before = text.find("message 4"), damaged = text.find("time unknown  Sender unknown  [damaged]"),
                      after = text.find("message 6");
    ASSERT_NE(damaged, std::string::npos) << text;
    EXPECT_LT(before, damaged);
    EXPECT_LT(damaged, after);
    EXPECT_NE(text.find("Damaged: 1500 bytes of its text are zero: that part is lost; the fields after its text are zeros: its "
                        "direction and time are lost\r\n" +
                        std::string(1500, 'x') + "\r\n"),
              std::string::npos);
    const std::string& json = out.files["2222222 Bob.json"];
    EXPECT_NE(json.find("\"timeUnknown\": true"), std::string::npos);
    EXPECT_NE(json.find("\"damagedEvents\": 1"), std::string::npos);
    // A lost time must be marked timeUnknown rather than written as time 0, which would show as
    // the epoch date.
    EXPECT_EQ(json.find("1970-01-01"), std::string::npos) << "no event is written with time 0";
    // Bob's row in contacts.csv must carry 12 events and 1 damaged.
    EXPECT_NE(out.files["contacts.csv"].find(",12,1,"), std::string::npos) << out.files["contacts.csv"];
}

// The window's closing message says in words what kiv's closing line counts.
TEST(HistoryDamageTable, TheClosingWordsCountWhatWasNotReadWhole) {
    ExportSummary summary;
    summary.events = 12;
    // With no damaged, recovered or unreadable records, the closing words say everything was read
    // whole.
    EXPECT_EQ(RecordCountsText(summary), "Every record was read whole.");
    summary.damaged = 1;
    summary.recovered = 8;
    summary.unreadableRecords = 2;
    summary.unreadable = {"2000a/123456.dat: 1 record(s) damaged, 8 recovered, 2 unreadable"};
    EXPECT_EQ(RecordCountsText(summary),
              "Not everything could be read whole: 1 record damaged (exported, labelled damaged), 8 records recovered (found "
              "without the index, labelled recovered), 2 records unreadable (not exported; problems.txt lists them).");
    // Sets each of the three counts alone to 1 through a pointer to member. Any one of them must
    // make the export incomplete.
    for (std::size_t ExportSummary::*count : {&ExportSummary::damaged, &ExportSummary::recovered, &ExportSummary::unreadableRecords}) {
        ExportSummary one;
        one.*count = 1;
        EXPECT_FALSE(one.Complete()) << "one record not read whole is no complete export";
    }
}

// Thousands of the same fault make one line with its count and first places; more kinds
// than the page holds end in a line that sends the reader to problems.txt.
TEST(HistoryDamageTable, ProblemsAreGroupedByKind) {
    std::vector<ReadProblem> problems;
    // 7483 faults of one kind at offsets 245 + 20k, the same slot offsets that Leaf gives. They
    // must fold into one line showing the first three places and "7480 more".
    for (std::uint32_t k = 0; k < 7483; ++k)
        problems.push_back({ReadProblem::Outcome::Index, "index slot at offset " + std::to_string(245 + 20 * k) + " (next pointer 0)",
                            "its next pointer does not lead to a slot"});
    problems.push_back({ReadProblem::Outcome::Damaged, "entry 2005 at offset 900 of the data file", "exported labelled damaged: its type (77) is none the messenger uses"});
    problems.push_back({ReadProblem::Outcome::Damaged, "entry 2009 at offset 1100 of the data file", "exported labelled damaged: its type (78) is none the messenger uses"});
    // The type numbers 77 and 78 differ, yet both problems group into one kind whose text drops
    // the number.
    EXPECT_EQ(GroupedProblemLines(problems, 20),
              (std::vector<std::string>{"its next pointer does not lead to a slot: 7483 times, at index slot at offset 245 (next pointer 0); index "
                                        "slot at offset 265 (next pointer 0); index slot at offset 285 (next pointer 0); and 7480 more",
                                        "exported labelled damaged: its type is none the messenger uses: 2 times, at entry 2005 at offset 900 "
                                        "of the data file; entry 2009 at offset 1100 of the data file"}));

    std::vector<ReadProblem> kinds;
    // 30 distinct kinds against a limit of 20 lines give 19 problem lines plus a closing line; 30
    // - 19 = 11 kinds are left for problems.txt.
    for (int k = 0; k < 30; ++k) kinds.push_back({ReadProblem::Outcome::Unreadable, "entry " + std::to_string(3000 + k), "kind " + std::to_string(k)});
    const std::vector<std::string> lines = GroupedProblemLines(kinds, 20);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "entry 3000: kind 0");
    EXPECT_EQ(lines[19], "and 11 other kinds of problem: problems.txt lists every one");
}

// A thousand index entries whose record pointers lead past the data file: the page shows a
// few lines, problems.txt every one, and every message is still exported.
TEST(HistoryDamageTable, AThousandBrokenPointersShowAFewLinesAndLoseNoMessage) {
    WrittenDatabase db = Twelve();
    db.events.clear();
    // 1500 events, one second apart, so slot numbers pass 1000 and the index needs a second block
    // of slots.
    for (std::uint32_t k = 0; k < 1500; ++k) db.events.push_back({Bob, 1000000000 + k, "message " + std::to_string(k)});
    const WrittenFiles files = WriteHistoryDatabase(db);
    std::string index = files.index;
    // Leaves 300 to 1299 are exactly 1000 entries, matching the expected 1000 recovered. The slot
    // is leaf + 1 because slot 0 is the root.
    for (std::size_t leaf = 300; leaf < 1300; ++leaf) {
        // Every 1000 slots form a block of 205 header bytes and 20000 slot bytes. Slot 301 lands
        // at 20 + 205 + 6020 = 6245, and slot 1000 at 20 + 20205 + 205 = 20430.
        const std::size_t slot = leaf + 1, at = 0x14 + (slot / 1000) * (205 + 20000) + 205 + (slot % 1000) * 20;
        // Each pointer is different and lies beyond the data file's last byte. Bytes 16 to 19 of
        // the slot hold it, written little-endian.
        const std::uint32_t past = static_cast<std::uint32_t>(files.data.size() + 64 * leaf);
        for (int b = 0; b < 4; ++b) index[at + 16 + b] = static_cast<char>(past >> (8 * b));
    }
    HistorySource source;
    DatabasePair pair;
    pair.number = "123456";
    pair.where = "123456.dat";
    pair.index = std::make_unique<MemoryBytes>(index);
    pair.data = std::make_unique<MemoryBytes>(files.data);
    source.databases.push_back(std::move(pair));
    const std::unique_ptr<TextDecoder> decoder = SystemDecoder(1252);
    ExportOptions options;
    options.decoder = decoder.get();
    FilesInMemory out;

    const ExportSummary summary = ExportHistory(source, options, out);

    EXPECT_EQ(summary.events, 1500u);
    // Each broken entry's record is still found and counted recovered; none is unreadable, so all
    // 1500 messages are exported.
    EXPECT_EQ(summary.recovered, 1000u);
    EXPECT_EQ(summary.unreadableRecords, 0u);
    EXPECT_FALSE(summary.Complete());
    const std::string& page = out.files["index.html"];
    const std::size_t list = page.find("<ul class=\"problems\">");
    ASSERT_NE(list, std::string::npos);
    std::size_t lines = 0;
    // Counts list items up to the list's closing tag, which is searched again on each pass; the
    // page may show at most 20.
    for (std::size_t at = list; (at = page.find("<li>", at + 1)) != std::string::npos && at < page.find("</ul>", list); ++lines) {
    }
    EXPECT_LE(lines, 20u);
    std::size_t listed = 0;
    for (char c : out.files["problems.txt"]) listed += c == '\n';
    // problems.txt gets a line for every broken entry, more than 1000 in all, while the page
    // groups them.
    EXPECT_GT(listed, 1000u);
    // The 1000 pointer faults must appear as one grouped line with their count.
    EXPECT_NE(page.find("it lies past the end of the data file: the index entry is damaged, the record was found by scanning: 1000 "
                        "times, at entry 2300 at offset "),
              std::string::npos)
        << page;
}

}  // namespace
