// A small database pair written out byte by byte here, not by the tests' writer, so that
// the writer and the reader cannot share a mistake. It also pins the choices made where
// the published descriptions disagree (docs/history-format.md).
#include "OpenedDatabase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Hex(const char* text) {
    std::string bytes;
    for (const char* at = text; *at;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        bytes.push_back(static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16)));
        at += 2;
    }
    return bytes;
}

std::string PageHeader() {
    std::string header(205, '\0');
    header[0] = '\xC9';
    header.replace(0x14, 4, "\xFF\xFF\xFF\xFF");
    return header;
}

std::string Padded(std::string bytes, std::size_t size) {
    bytes.resize(size, '\0');
    return bytes;
}

// Entry 2001 at 213: a short message of 99a. Its filing flags say "received" (bit 0)
// while its sent field says 1: the sent field decides.
const char* const ShortMessage =
    "52 00 00 00  00 00 00 00  D1 07 00 00"                     // length after this field, filing, entry
    " E0 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91  CD 00"  // signature, stamp 205
    " 01 00 00 00  01 00  40 E2 01 00  03 00 68 69 00"         // flags, type 1, number 123456, "hi"
    " 00 00 00 00  01 00 00 00  CD 00  00 CA 9A 3B"            // status, sent, stamp, time 1000000000
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// Entry 2002 at 341: a 99a contact. A property block (one byte-valued property) comes
// before the user details; the record ends after the number.
const char* const Contact99a =
    "9F 00 00 00  01 00 00 00  D2 07 00 00"
    " E5 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91  CD 00"
    " 52 45 53 55  02 00 00 00  E8 03 00 00"  // 'USER', on the list, group 1000
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " CD 00  00 00 00 00"  // stamp, no sounds
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " CD 00  01 00 00 00  04 00 41 62 63 00  65 01"  // property block: "Abc", a byte
    " 04 00 44 65 65 00  02 00 64 00  01 00 00  01 00 00  01 00 00"  // "Dee", "d", first, last, e-mail
    " 40 E2 01 00";

// Entry 2003 at 533: the long form of 2000a, unread, its ANSI text empty; the record's
// length ends exactly after the UTF-8 copy.
const char* const LongMessage =
    "53 00 00 00  05 00 00 00  D3 07 00 00"
    " 50 3B C1 5C 5C 95 D3 11 8D D7 00 10 4B 06 46 2E  AF 01"
    " 05 00 00 00  01 00  40 E2 01 00  01 00 00"
    " 00 00 00 00  00 00 00 00  AF 01  01 CA 9A 3B"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 04 00 7B 72 7D 00  03 00 C3 A4 00";

std::string HandWrittenData() {
    std::string data = Hex("04 00 00 00 08 00 00 00") + PageHeader();
    data = Padded(data + Hex(ShortMessage), 341);
    data = Padded(data + Hex(Contact99a), 533);
    return data + Hex(LongMessage);
}

std::string HandWrittenIndex() {
    return Hex("04 00 00 00  14 00 00 00  08 00 00 00  E1 00 00 00  0A 00 00 00") + PageHeader() +
           Hex("00 00 00 00  00 00 00 00  F5 00 00 00  FF FF FF FF  FF FF FF FF"      // root node at 225: lower -> 245
               " FE FF FF FF  D1 07 00 00  09 01 00 00  FF FF FF FF  D5 00 00 00"     // 2001 -> 213, next 265
               " FE FF FF FF  D2 07 00 00  1D 01 00 00  F5 00 00 00  55 01 00 00"     // 2002 -> 341, next 285
               " FE FF FF FF  D3 07 00 00  FF FF FF FF  09 01 00 00  15 02 00 00");  // 2003 -> 533
}

class HistoryHandWritten : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryHandWritten, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Recovered" : "Exact"; });

TEST_P(HistoryHandWritten, ReadsTheRecordsAsLaidOut) {
    const OpenedDatabase opened(HandWrittenIndex(), HandWrittenData(), GetParam());
    // A scan alone learns the version from the owner's record, which these records lack.
    if (!GetParam()) {
        EXPECT_EQ(10, opened.database.Version());
    }
    EXPECT_TRUE(opened.Problems().empty()) << opened.Problems().front();

    ASSERT_EQ(1u, opened.database.Contacts().size());
    const HistoryContact& contact = opened.database.Contacts()[0];
    EXPECT_EQ(123456u, contact.number);
    EXPECT_EQ("Dee", contact.displayName);
    EXPECT_EQ("d", contact.nick);
    EXPECT_EQ(1000u, contact.group);
    EXPECT_TRUE(contact.onList);

    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(2001u, events[0].entry);
    EXPECT_EQ(EventKind::Message, events[0].kind);
    EXPECT_EQ(123456u, events[0].contact);
    EXPECT_EQ(1000000000u, events[0].time);
    EXPECT_TRUE(events[0].sent);
    EXPECT_FALSE(events[0].unread);
    EXPECT_EQ("hi", events[0].text);

    EXPECT_EQ(2003u, events[1].entry);
    EXPECT_TRUE(events[1].unread);
    EXPECT_FALSE(events[1].sent);
    EXPECT_EQ(1000000001u, events[1].time);
    EXPECT_EQ("", events[1].text);
    EXPECT_EQ("{r}", events[1].rtf);
    EXPECT_EQ("\xC3\xA4", events[1].utf8);
    EXPECT_EQ(GetParam(), events[1].recovered);
}

// A record whose length counted its own four bytes would end inside the UTF-8 copy.
TEST(HistoryHandWrittenRecord, LengthCountsTheBytesAfterIt) {
    std::string data = HandWrittenData();
    data[533] = '\x52';
    const OpenedDatabase opened(HandWrittenIndex(), data);
    EXPECT_EQ(1u, opened.database.Events().size());
    ASSERT_EQ(1u, opened.AllProblems().size());
    EXPECT_EQ("entry 2003 at offset 533 of the data file: the message's rich text or UTF-8 copy is cut short", opened.AllProblems()[0]);
}

// Little-endian fields for laying out a record by hand.
std::string U16(unsigned value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }
std::string U32(unsigned value) { return U16(value & 0xFFFF) + U16(value >> 16); }
std::string Text(const std::string& text) { return U16(static_cast<unsigned>(text.size() + 1)) + text + '\0'; }
std::string Texts(int count) {
    std::string texts;
    for (int k = 0; k < count; ++k) texts += Text("");
    return texts;
}
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// A 99a contact whose details run to their end: the secondary and old e-mail addresses lie
// 12 bytes after the picture's name.
TEST(HistoryHandWrittenRecord, Reads99aDetailsToTheirEnd) {
    std::string details = Text("Full") + Text("f") + Texts(2) + Text("p@x") + U32(123457) + Zeros(15) + Texts(6) + Zeros(12) + U32(0) +
                          Text("") + Zeros(12) + Text("s@x") + Text("o@x") + Zeros(18) + Texts(3) + Zeros(4) + Text("") + Zeros(5) + Texts(5) +
                          Zeros(8) + Texts(3);
    for (int k = 0; k < 6; ++k) details += Text("") + Zeros(2);
    details += Zeros(20);
    for (int k = 0; k < 4; ++k) details += Text("") + Zeros(2);
    details += Zeros(40);
    const std::string body = U32(1) + U32(2004) + Hex("E5 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91") + U16(205) + "RESU" + U32(2) + U32(0) +
                             Zeros(40) + U16(205) + U32(0) + Zeros(38) + U16(205) + U32(0) + details;
    const std::string data = Hex("04 00 00 00 08 00 00 00") + PageHeader() + U32(static_cast<unsigned>(body.size())) + body;
    const std::string index = Hex("04 00 00 00  14 00 00 00  08 00 00 00  E1 00 00 00  0A 00 00 00") + PageHeader() +
                              Hex("00 00 00 00  00 00 00 00  F5 00 00 00  FF FF FF FF  FF FF FF FF"
                                  " FE FF FF FF  D4 07 00 00  FF FF FF FF  FF FF FF FF  D5 00 00 00");
    const OpenedDatabase opened(index, data);
    EXPECT_TRUE(opened.AllProblems().empty()) << opened.AllProblems().front();
    ASSERT_EQ(1u, opened.database.Contacts().size());
    EXPECT_EQ(123457u, opened.database.Contacts()[0].number);
    EXPECT_EQ("Full", opened.database.Contacts()[0].displayName);
    EXPECT_EQ((std::vector<std::string>{"p@x", "s@x", "o@x"}), opened.database.Contacts()[0].emails);
}


// The later releases' records, written out by hand after [S1]'s tables (and, for the cases
// where the descriptions disagree, [S4]'s reading): owner, contact and one event each.
// Every property holds what the expectations below name.
namespace later {

const char* const MyDetails = "FF FF FF FF  ED 03 00 00  E4 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91";  // not filed, entry 1005
const char* const Contact = "01 00 00 00  D1 07 00 00  E5 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91";    // contact list, entry 2001
const char* const Message = "00 00 00 00  D2 07 00 00  E0 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91";    // messages, entry 2002
const char* const LongMessage = "00 00 00 00  D2 07 00 00  50 3B C1 5C 5C 95 D3 11 8D D7 00 10 4B 06 46 2E";
const char* const LaterUrl = "00 00 00 00  D2 07 00 00  A0 C0 0C 2F 5C 95 D3 11 8D D7 00 10 4B 06 46 2E";
const char* const UnreadUrl = "05 00 00 00  D2 07 00 00  EA 23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91";  // unread, entry 2002

const char* const OwnerHeader = " 52 45 53 55  06 00 00 00  00 00 00 00";      // 'USER', My Details, a long
const char* const ContactHeader = " 52 45 53 55  02 00 00 00  E8 03 00 00";    // 'USER', on the list, group 1000
const char* const OneSound = " 01 00 00 00  %S  01 00 00 00  01 00 00 00  06 00 61 2E 77 61 76 00";  // stamp, event, flag, "a.wav"
const char* const AnnBlock = " 01 00 00 00  %S  02 00 00 00"                  // one block: stamp, two properties
                             "  04 00 55 49 4E 00  69  40 E2 01 00"           // "UIN", long, 123456
                             "  09 00 4E 69 63 6B 4E 61 6D 65 00  6B  04 00 41 6E 6E 00";  // "NickName", text, "Ann"
const char* const FriendsGroup = " 01 00 00 00  %S  02 00 00 00"               // one group: stamp, two properties
                                 "  08 00 47 72 6F 75 70 49 44 00  69  E8 03 00 00"  // "GroupID" 1000
                                 "  0A 00 47 72 6F 75 70 4E 61 6D 65 00  6B  08 00 46 72 69 65 6E 64 73 00";  // "GroupName" "Friends"
const char* const BobBlock = " 01 00 00 00  %S  02 00 00 00"
                             "  04 00 55 49 4E 00  69  41 E2 01 00"          // "UIN" 123457
                             "  10 00 4D 79 44 65 66 69 6E 65 64 48 61 6E 64 6C 65 00  6B  04 00 42 6F 62 00";  // "MyDefinedHandle" "Bob"
const char* const UpdatedAt = " %S  7D FE 56 3C";  // stamp, time of the last update
const char* const TwentySevenZeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// A fragment with %S standing for the record's version stamp.
std::string Stamped(const std::string& fragment, const char* stamp) {
    std::string out = fragment;
    for (std::size_t at; (at = out.find("%S")) != std::string::npos;) out.replace(at, 2, stamp);
    return out;
}

struct Release {
    const char* name;
    int version;
    std::string owner, contact, event;  // hex, after each record's length field
    std::string text, address, utf8;
    std::uint32_t time;
    bool sent, unread;
};

void PrintTo(const Release& release, std::ostream* out) { *out << release.name; }

std::vector<Release> Releases() {
    std::vector<Release> releases;
    // 2000b (455, C7 01): as 2000a. Sounds and property blocks in both user records.
    releases.push_back({"Version18", 18,
                        Stamped(std::string(MyDetails) + " C7 01" + OwnerHeader + " C7 01" + OneSound + " C7 01" + AnnBlock + UpdatedAt + FriendsGroup, "C7 01"),
                        Stamped(std::string(Contact) + " C7 01" + ContactHeader + " C7 01  00 00 00 00  C7 01" + BobBlock + UpdatedAt, "C7 01"),
                        std::string(LaterUrl) + " C7 01  05 00 00 00  04 00  41 E2 01 00  0B 00 73 69 74 65 FE 68 74 74 70 3A 00"  // received, URL, 123457, "site" FE "http:"
                                                "  00 00 00 00  00 00 00 00  C7 01  01 CA 9A 3B" + TwentySevenZeros,  // status, received, stamp, time
                        "site", "http:", "", 1000000001, false, false});
    // 2001b (515, 03 02): no sounds at all; the property blocks follow the header at 0x2C.
    // The long form as 2002a writes it: the ANSI text just its NUL, no rich text.
    releases.push_back({"Version19As2001b", 19,
                        Stamped(std::string(MyDetails) + " 03 02" + OwnerHeader + " 03 02" + AnnBlock + UpdatedAt + FriendsGroup, "03 02"),
                        Stamped(std::string(Contact) + " 03 02" + ContactHeader + " 03 02" + BobBlock + UpdatedAt, "03 02"),
                        std::string(LongMessage) + " 03 02  04 00 00 00  01 00  41 E2 01 00  01 00 00"  // in the dialog, message, 123457, ""
                                                   "  00 00 00 00  01 00 00 00  03 02  02 CA 9A 3B"    // status, sent, stamp, time
                                                   "  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                                   "  00 00  04 00 68 C3 A4 00"                          // no rich text, UTF-8 "hä"
                                                   "  00 00 00 00  00 00 00 00  FF FF FF 00",
                        "", "", "h\xC3\xA4", 1000000002, true, false});
    // 2002a (533, 15 02) My Details as 2000a; a 2003a (545, 21 02) contact: a long and a
    // stamp, then its property blocks at 0x32. 2002a's unread URL: an empty text, and after
    // the zeros a block naming the URL kind, then the URL's own text with its length.
    releases.push_back({"Version19As2002aAnd2003a", 19,
                        Stamped(std::string(MyDetails) + " 15 02" + OwnerHeader + " 15 02" + OneSound + " 15 02" + AnnBlock + UpdatedAt + FriendsGroup, "15 02"),
                        Stamped(std::string(Contact) + " 21 02" + ContactHeader + " 21 02  00 00 00 00  21 02" + BobBlock + UpdatedAt, "21 02"),
                        std::string(UnreadUrl) + " 15 02  00 00 00 00  1A 00  41 E2 01 00  01 00 00"  // not yet filed, type 26, 123457, ""
                                                 "  00 00 00 00  00 00 00 00  15 02  03 CA 9A 3B" + TwentySevenZeros +
                                                 "  40 00  37 1C 58 72 E9 87 D4 11 A4 C1 00 D0 B7 59 B1 D9  00 00"  // 64 bytes: the URL kind's id, a word
                                                 "  1B 00 00 00  53 65 6E 64 20 57 65 62 20 50 61 67 65 20 41 64 64 72 65 73 73 20 28 55 52 4C 29"  // "Send Web Page Address (URL)"
                                                 "  00  00 00 00 00  01 00 00 00  00 00 00 00 00 00"
                                                 "  0E 00 00 00  0A 00 00 00  73 69 74 65 FE 68 74 74 70 3A  00 00",  // "site" FE "http:"
                        "site", "http:", "", 1000000003, false, true});
    // Where the descriptions disagree: My Details stamped 465, which [S1] names a 2001
    // release (no sounds) while [S2]'s ranges give it 2000b's layout; a 2001b contact (518,
    // 06 02) laid out as [S4] reads every version-19 contact, its blocks at 0x32.
    releases.push_back({"Version19WhereTheSourcesDisagree", 19,
                        Stamped(std::string(MyDetails) + " D1 01" + OwnerHeader + " D1 01" + AnnBlock + UpdatedAt + FriendsGroup, "D1 01"),
                        Stamped(std::string(Contact) + " 06 02" + ContactHeader + " 06 02  00 00 00 00  06 02" + BobBlock + UpdatedAt, "06 02"),
                        std::string(Message) + " 06 02  01 00 00 00  01 00  41 E2 01 00  03 00 68 69 00"
                                               "  00 00 00 00  00 00 00 00  06 02  04 CA 9A 3B" + TwentySevenZeros,
                        "hi", "", "", 1000000004, false, false});
    return releases;
}

// The records on the data file's 64-byte slots, each behind its length, and an index of the
// version given: a root node whose lower pointer starts the chain of leaves.
std::pair<std::string, std::string> Laid(int version, const std::vector<std::pair<unsigned, std::string>>& records) {
    std::string data = Hex("04 00 00 00 08 00 00 00") + PageHeader();
    std::string index = Hex("04 00 00 00  14 00 00 00  08 00 00 00  E1 00 00 00") + U32(static_cast<unsigned>(version)) + PageHeader();
    index += U32(0) + U32(0) + U32(245) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const unsigned at = static_cast<unsigned>(data.size());
        data = Padded(data + U32(static_cast<unsigned>(records[k].second.size())) + records[k].second, at + (4 + records[k].second.size() + 63) / 64 * 64);
        const unsigned leaf = 245 + 20 * static_cast<unsigned>(k);
        index += U32(0xFFFFFFFE) + U32(records[k].first) + U32(k + 1 < records.size() ? leaf + 20 : 0xFFFFFFFF) + U32(k ? leaf - 20 : 0xFFFFFFFF) + U32(at);
    }
    return {index, data};
}

}  // namespace later

class HistoryHandWrittenRelease : public ::testing::TestWithParam<later::Release> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryHandWrittenRelease, ::testing::ValuesIn(later::Releases()),
                         [](const ::testing::TestParamInfo<later::Release>& info) { return info.param.name; });

TEST_P(HistoryHandWrittenRelease, ReadsOwnerGroupContactAndEvent) {
    const later::Release& release = GetParam();
    const auto [index, data] = later::Laid(release.version, {{1005, Hex(release.owner.c_str())}, {2001, Hex(release.contact.c_str())}, {2002, Hex(release.event.c_str())}});
    for (bool recover : {false, true}) {
        SCOPED_TRACE(recover ? "recovered" : "through the index");
        const OpenedDatabase opened(index, data, recover);
        EXPECT_EQ(release.version, opened.database.Version());
        EXPECT_TRUE(opened.Problems().empty()) << opened.Problems().front();
        EXPECT_EQ(123456u, opened.database.Owner().number);
        EXPECT_EQ("Ann", opened.database.Owner().nick);
        ASSERT_EQ(1u, opened.database.Groups().size());
        EXPECT_EQ(1000u, opened.database.Groups()[0].id);
        EXPECT_EQ("Friends", opened.database.Groups()[0].name);
        ASSERT_EQ(1u, opened.database.Contacts().size());
        EXPECT_EQ(123457u, opened.database.Contacts()[0].number);
        EXPECT_EQ("Bob", opened.database.Contacts()[0].displayName);
        EXPECT_EQ(1000u, opened.database.Contacts()[0].group);
        const std::vector<HistoryEvent> events = opened.Events();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(2002u, events[0].entry);
        EXPECT_EQ(123457u, events[0].contact);
        EXPECT_EQ(release.text, events[0].text);
        EXPECT_EQ(release.address, events[0].address);
        EXPECT_EQ(release.utf8, events[0].utf8);
        EXPECT_EQ(release.time, events[0].time);
        EXPECT_EQ(release.sent, events[0].sent);
        EXPECT_EQ(release.unread, events[0].unread);
    }
}


// A voice message and an external program's event hold history in layouts no description
// gives: each is named as not read. A reminder is no history and passes unremarked.
TEST(HistoryHandWrittenRecord, NamesHistoryWhoseLayoutIsNotPublished) {
    const std::string tail = "23 A3 DB DF B8 D1 11 8A 65 00 60 08 71 A3 91  15 02  01 00 00 00  01 00  41 E2 01 00";
    const std::string owner = later::Releases()[2].owner;
    const auto [index, data] = later::Laid(19, {{1005, Hex(owner.c_str())},
                                               {2001, Hex(("00 00 00 00  D1 07 00 00  EC " + tail).c_str())},
                                               {2002, Hex(("00 00 00 00  D2 07 00 00  E3 " + tail).c_str())},
                                               {2003, Hex(("FF FF FF FF  D3 07 00 00  E6 " + tail).c_str())}});
    // Through the index and, without it, by scanning the data file.
    for (bool recover : {false, true}) {
        SCOPED_TRACE(recover ? "recovered" : "through the index");
        const OpenedDatabase opened(index, data, recover);
        EXPECT_EQ(123456u, opened.database.Owner().number);
        EXPECT_TRUE(opened.database.Events().empty());
        // The owner's record fills three slots from 213.
        EXPECT_EQ((std::vector<std::string>{"entry 2001 at offset 405 of the data file: it is a voice message, whose layout is not published: not read",
                                            "entry 2002 at offset 469 of the data file: it is an external program's event (a phone call or the like), "
                                            "whose layout is not published: not read"}),
                  opened.Problems());
        for (const ReadProblem& problem : opened.database.Problems())
            if (problem.outcome != ReadProblem::Outcome::Index) EXPECT_EQ(ReadProblem::Outcome::Unreadable, problem.outcome);
    }
}

}  // namespace
