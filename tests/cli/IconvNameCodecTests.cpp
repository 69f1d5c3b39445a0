/*
 * Tests IconvNameCodec, which converts between file names in the locale's encoding and member
 * names in a Windows code page, and explains in words why a name cannot convert. Each case gives
 * the locale encoding, the code page and the input. It also gives either the one expected result
 * or phrases that the problem text must contain. OpenCodec and ExpectConversion apply that table
 * the same way in both directions. A round trip over every byte and a test of unknown encodings at
 * Open finish the suite.
 */
#include "cli/IconvNameCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const Utf8 = "UTF-8";
// What nl_langinfo(CODESET) names in the C locale.
const char* const Ascii = "ANSI_X3.4-1968";

struct NameCase {
    const char* what;
    const char* localEncoding;
    // The Windows code page of the member names, such as 1252, 1251 or 932.
    unsigned codePage;
    std::string from;
    // Decides how expected is read: as the single converted name, or as phrases of the reason.
    bool converts;
    // The converted name when it converts; otherwise words the reason must hold.
    std::vector<std::string> expected;
};

// A codec that fails to open records Open's problem text as a failure and comes back null, so the
// loops skip that case instead of dereferencing it.
std::unique_ptr<IconvNameCodec> OpenCodec(const NameCase& c) {
    std::string problem;
    std::unique_ptr<IconvNameCodec> codec = IconvNameCodec::Open(c.localEncoding, c.codePage, problem);
    EXPECT_TRUE(codec) << problem;
    return codec;
}

// On success, the result must match and problem must stay empty. On refusal, each expected phrase
// need only appear somewhere in problem, so the wording can grow around them.
void ExpectConversion(const NameCase& c, bool converted, const std::string& result, const std::string& problem) {
    EXPECT_EQ(converted, c.converts) << problem;
    if (c.converts) {
        EXPECT_EQ(result, c.expected.front());
        EXPECT_TRUE(problem.empty()) << problem;
        return;
    }
    for (const std::string& words : c.expected) EXPECT_NE(problem.find(words), std::string::npos) << problem;
}

TEST(IconvNameCodec, FileNamesBecomeMemberNamesInTheCodePageOrAreRefusedWithTheReason) {
    // A refusal names the code page, the character with its U+ code point, and the option that
    // picks another code page. Under the C locale's ASCII encoding no accented letter can be read,
    // so the reason points to a UTF-8 locale instead.
    const NameCase cases[] = {
        {"ASCII passes unchanged", Utf8, 1252, "plain name.txt", true, {"plain name.txt"}},
        {"Latin letter in 1252", Utf8, 1252, "Müller.txt", true, {"M\xFCller.txt"}},
        {"euro sign, 0x80 in 1252", Utf8, 1252, "€.txt", true, {"\x80.txt"}},
        {"Cyrillic in 1251", Utf8, 1251, "Привет.txt", true, {"\xCF\xF0\xE8\xE2\xE5\xF2.txt"}},
        {"Japanese in 932, two bytes a character", Utf8, 932, "日本.txt", true, {"\x93\xFA\x96\x7B.txt"}},
        {"Japanese in 1252", Utf8, 1252, "日本.txt", false, {"code page 1252", "\"日\" (U+65E5)", "--code-page"}},
        {"Cyrillic in 1252", Utf8, 1252, "Привет.txt", false, {"code page 1252", "U+041F"}},
        {"Latin letter in 1251", Utf8, 1251, "Müller.txt", false, {"code page 1251", "U+00FC"}},
        {"decomposed umlaut, no single byte", Utf8, 1252, "Mu\xCC\x88ller.txt", false, {"code page 1252", "U+0308"}},
        {"bytes that are not UTF-8", Utf8, 1252, "caf\xE9.txt", false, {"not valid text in the locale's encoding UTF-8"}},
        {"C locale reads no accented letter", Ascii, 1252, "Müller.txt", false, {Ascii, "UTF-8 locale"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<IconvNameCodec> codec = OpenCodec(c);
        // OpenCodec has already recorded why the codec did not open; the remaining checks would
        // only repeat that failure.
        if (!codec) continue;
        std::string memberName, problem;
        const bool converted = codec->ToMemberName(c.from, memberName, problem);
        ExpectConversion(c, converted, memberName, problem);
    }
}

TEST(IconvNameCodec, MemberNamesBecomeFileNamesOrAreRefusedWithTheReason) {
    // The same bytes give different text under 1251 and 1252. Refusals here also cover a byte the
    // code page leaves undefined, a double-byte character cut short, control characters, and a "/"
    // that would make a folder on the local system.
    const NameCase cases[] = {
        {"Latin letter from 1252", Utf8, 1252, "M\xFCller.txt", true, {"Müller.txt"}},
        {"Cyrillic from 1251", Utf8, 1251, "\xCF\xF0\xE8\xE2\xE5\xF2.txt", true, {"Привет.txt"}},
        {"the same bytes read as 1252", Utf8, 1252, "\xCF\xF0\xE8\xE2\xE5\xF2.txt", true, {"Ïðèâåò.txt"}},
        {"Japanese from 932", Utf8, 932, "\x93\xFA\x96\x7B.txt", true, {"日本.txt"}},
        {"a byte 1252 does not define", Utf8, 1252, "a\x81.txt", false, {"code page 1252", "0x81", "--code-page"}},
        {"a double-byte character cut short", Utf8, 932, "a\x93", false, {"code page 932", "middle of a character"}},
        {"a control character", Utf8, 1252, "a\x1b[2J", false, {"control character U+001B"}},
        {"a slash would make a folder here", Utf8, 1252, "a/b.txt", false, {"\"/\""}},
        {"C locale writes no accented letter", Ascii, 1252, "M\xFCller.txt", false, {Ascii, "U+00FC", "UTF-8 locale"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<IconvNameCodec> codec = OpenCodec(c);
        if (!codec) continue;
        std::string localName, problem;
        const bool converted = codec->ToLocalName(c.from, localName, problem);
        ExpectConversion(c, converted, localName, problem);
    }
}

TEST(IconvNameCodec, NamesThatConvertComeBackUnchanged) {
    std::string problem;
    const auto codec = IconvNameCodec::Open(Utf8, 1251, problem);
    ASSERT_TRUE(codec) << problem;
    // Every byte that 1251 defines, in one name: each must survive both ways.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        // Each byte from 0x20 to 0xFF is tried alone as a one-character member name.
        const std::string memberName(1, static_cast<char>(byte));
        std::string localName, back;
        // Bytes that ToLocalName refuses are skipped, so only those it accepts are checked on the
        // way back.
        if (!codec->ToLocalName(memberName, localName, problem)) continue;
        ASSERT_TRUE(codec->ToMemberName(localName, back, problem)) << byte << ": " << problem;
        EXPECT_EQ(back, memberName) << byte;
    }
}

TEST(IconvNameCodec, UnknownEncodingsAreRefusedAtTheStart) {
    std::string problem;
    // 12345 is not a code page the codec knows. Open fails before any name is converted, and the
    // reason quotes the number.
    EXPECT_FALSE(IconvNameCodec::Open(Utf8, 12345, problem));
    EXPECT_NE(problem.find("code page 12345"), std::string::npos) << problem;
    // Clearing problem lets the second check see only the second Open's reason.
    problem.clear();
    EXPECT_FALSE(IconvNameCodec::Open("NO-SUCH-ENCODING", 1252, problem));
    EXPECT_NE(problem.find("NO-SUCH-ENCODING"), std::string::npos) << problem;
}

}  // namespace
