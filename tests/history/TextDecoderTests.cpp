/*
 * Checks that a decoder from SystemDecoder reads bytes through the code page passed to ToUtf8.
 * When that argument is 0, or names a code page the system does not have, the decoder's default
 * code page is used instead. Per-platform tests check the default of a decoder made without
 * arguments and, off Windows, bytes a code page leaves undefined.
 */
#include "SystemDecoder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct DecodeCase {
    int defaultCodePage;
    int codePage;
    std::string bytes;
    std::string utf8;
};

// The same byte 0xFE gives different UTF-8 under 1251 and 1252, so each row shows which code page
// was chosen; 60000 names no code page, so the default applies.
TEST(TextDecoder, ReadsTheCodePageAskedForElseTheDefault) {
    const DecodeCase cases[] = {
        {1251, 0, "\xFE", "\xD1\x8E"},                                         // ю
        {1252, 1251, "\xFE", "\xD1\x8E"},                                      // ю: the code page asked for wins
        {1252, 0, "\xFE", "\xC3\xBE"},                                         // þ
        {1251, 1252, "\xFE", "\xC3\xBE"},                                      // þ
        {1252, 0, "\x80 5", "\xE2\x82\xAC 5"},                                 // € 5
        {1251, 0, "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
        {1252, 0, "plain ASCII", "plain ASCII"},
        {1252, 0, "", ""},
        {1251, 60000, "\xFE", "\xD1\x8E"},  // no such code page: the default one
    };
    for (const DecodeCase& test : cases) {
        const auto decoder = SystemDecoder(test.defaultCodePage);
        EXPECT_EQ(decoder->DefaultCodePage(), test.defaultCodePage);
        // On failure the message shows both code pages and the raw bytes.
        EXPECT_EQ(decoder->ToUtf8(test.bytes, test.codePage), test.utf8)
            << "default " << test.defaultCodePage << ", code page " << test.codePage << ", bytes " << test.bytes;
    }
}

#ifdef _WIN32
TEST(TextDecoder, DefaultsToTheSystemsAnsiCodePage) {
    // The Windows default follows the system's ANSI code page, so the expected value depends on
    // the machine.
    EXPECT_EQ(WindowsTextDecoder().DefaultCodePage(), static_cast<int>(GetACP()));
}
#else
TEST(TextDecoder, DefaultsToTheWesternCodePage) { EXPECT_EQ(IconvTextDecoder().DefaultCodePage(), 1252); }

// iconv's tables leave 0x81 of 1252 and 0x98 of 1251 undefined.
TEST(TextDecoder, UndefinedBytesBecomeReplacementCharactersAndTheRestIsRead) {
    const std::string replacement = "\xEF\xBF\xBD";
    // Each undefined byte becomes its own U+FFFD, three UTF-8 bytes. Decoding goes on with the
    // next byte instead of stopping.
    EXPECT_EQ(IconvTextDecoder(1252).ToUtf8("a\x81\x81" "b\xFE"), "a" + replacement + replacement + "b\xC3\xBE");
    EXPECT_EQ(IconvTextDecoder(1251).ToUtf8("\x98\xFE"), replacement + "\xD1\x8E");
}
#endif

}  // namespace
