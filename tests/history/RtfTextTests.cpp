/*
 * Tests the RTF reading used for rich messages. RtfCodePage finds the code page an RTF text
 * declares, and RtfToText turns RTF into UTF-8 text, decoding byte escapes through the decoder and
 * code page it is given. Each table case gives a label, the RTF, the code page passed and the
 * expected text. Malformed or cut RTF must still yield text and valid UTF-8.
 */
#include "history/RtfText.h"

#include "history/Utf8Text.h"

#include "SystemDecoder.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfCodePage, IsTheNumberAfterAnsicpg) {
    EXPECT_EQ(RtfCodePage("{\\rtf1\\ansi\\ansicpg1251\\deff0 x}"), 1251);
    EXPECT_EQ(RtfCodePage("{\\rtf1\\ansi\\ansicpg1252 x}"), 1252);
    EXPECT_EQ(RtfCodePage("{\\rtf1\\ansi x}"), 0);
    // A missing number, or one too large to be a code page, yields 0, as does no \ansicpg at all.
    EXPECT_EQ(RtfCodePage("{\\rtf1\\ansicpg}"), 0);
    EXPECT_EQ(RtfCodePage("{\\rtf1\\ansicpg99999999}"), 0);
    EXPECT_EQ(RtfCodePage("\\ansicpg"), 0);
}

struct RtfCase {
    const char* what;
    std::string rtf;
    // The code page passed to RtfToText. With 0, byte escapes decode through the decoder's own
    // code page, 1252 in the table test.
    int codePage;
    std::string text;
};

TEST(RtfToText, KeepsOnlyTheTextAReaderSees) {
    const RtfCase cases[] = {
        {"header groups skipped",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\author Me}}{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
         "Hello\\par World\\par\n}",
         0, "Hello\nWorld"},
        {"bytes in the code page named", "{\\rtf1\\ansi\\ansicpg1251 \\'fe\\'f0 \\'cf\\'f0\\'e8}", 1251,
         "\xD1\x8E\xD1\x80 \xD0\x9F\xD1\x80\xD0\xB8"},
        {"bytes in the default code page", "{\\rtf1 caf\\'e9}", 0, "caf\xC3\xA9"},
        {"\\u with its fallback skipped", "{\\rtf1 \\u1102?\\u1088?}", 0, "\xD1\x8E\xD1\x80"},
        {"\\uc2 skips two", "{\\rtf1\\uc2 \\u1102\\'3f\\'3fa}", 0, "\xD1\x8E" "a"},
        {"\\uc0 skips none", "{\\rtf1\\uc0 \\u1102 a}", 0, "\xD1\x8E" "a"},
        {"negative \\u and a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?!}", 0, "\xF0\x9F\x98\x80!"},
        {"lone surrogate", "{\\rtf1 \\u-10179?x}", 0, "\xEF\xBF\xBDx"},
        {"escaped braces and backslash", "{\\rtf1 a\\\\b\\{c\\}}", 0, "a\\b{c}"},
        {"tab and line", "{\\rtf1 a\\tab b\\line c}", 0, "a\tb\nc"},
        {"source line ends are no text", "{\\rtf1 a\r\nb}", 0, "ab"},
        {"unknown destination", "{\\rtf1 {\\*\\shppict {\\pict 0102}}x}", 0, "x"},
        {"unbalanced opening", "{\\rtf1 {{{ open", 0, " open"},
        {"unbalanced closing", "}}}a}b{", 0, "ab"},
        {"escape cut short", "{\\rtf1 abc\\'4", 0, "abc"},
        {"backslash at the end", "abc\\", 0, "abc"},
        {"hex escape without hex", "a\\'zz", 0, "azz"},
        {"\\u without a number", "a\\u b", 0, "ab"},
        {"not RTF at all", "just text", 0, "just text"},
        {"numbers too long", "{\\rtf1\\uc99999999999 \\u99999999999 x}y", 0, "\xEE\x8F\xBFy"},
    };
    const auto decoder = SystemDecoder(1252);
    for (const RtfCase& test : cases) EXPECT_EQ(RtfToText(test.rtf, *decoder, test.codePage), test.text) << test.what;
}

// Every prefix of a message, as a damaged record may hold it, yields valid UTF-8.
TEST(RtfToText, SurvivesEveryCutOfAMessage) {
    // Holds every construct the reader handles, so the cuts fall inside escapes, groups and the
    // surrogate pair.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Tahoma;}}{\\colortbl ;\\red0\\green0\\blue0;}"
        "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs17 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\u1102? {\\b bold\\b0} \\{x\\} "
        "\\u-10179?\\u-8704?\\par\r\n}";
    const auto decoder = SystemDecoder(1251);
    // Every length from 0 to the full size, including cuts inside a multi-byte sequence. ASSERT
    // stops at the first invalid output and prints its length.
    for (std::size_t length = 0; length <= rtf.size(); ++length) {
        const std::string text = RtfToText(rtf.substr(0, length), *decoder, 1251);
        ASSERT_TRUE(IsValidUtf8(text)) << length;
    }
    // A final \par leaves no line end, as in the table's first case, and the bold group keeps its
    // text.
    EXPECT_EQ(RtfToText(rtf, *decoder, 1251),
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x8E bold {x} \xF0\x9F\x98\x80");
}

}  // namespace
