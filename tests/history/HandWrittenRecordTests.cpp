// A small database pair written out byte by byte here, not by the tests' writer, so that
// the writer and the reader cannot share a mistake. It also pins the choices made where
// the published descriptions disagree (docs/history-format.md).
#include "OpenedDatabase.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
