/*
 * Checks ToAnsiName and NotInSystemCodePage. ToAnsiName writes a wide file name in the system's
 * ANSI code page and reports whether every character got its own byte. NotInSystemCodePage gives
 * the reason text that names that code page.
 */
#include "platform/CodePageNames.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(CodePageNames, ANameIsWrittenInTheCodePageOnlyWhenEveryCharacterHasItsOwnByte) {
    // The expected bytes hold only for code page 1252, so other systems skip this test.
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252; this system has " << GetACP();
    const struct {
        const char* what;
        std::wstring wide;
        bool fits;
        std::string ansi;
    } cases[] = {
        {"ASCII", L"plain.txt", true, "plain.txt"},
        {"the empty name", L"", true, ""},
        {"u with diaeresis", L"M\u00FCller.txt", true, "M\xFCller.txt"},
        {"euro sign", L"\u20AC.txt", true, "\x80.txt"},
        {"Japanese", L"\u65E5\u672C.txt", false, "??.txt"},
        {"A with macron, whose best fit is A", L"\u0100b.txt", false, "?b.txt"},
        {"Cyrillic", L"\u041F\u0440\u0438\u0432\u0435\u0442.txt", false, "??????.txt"},
        {"decomposed umlaut", L"Mu\u0308ller.txt", false, "Mu?ller.txt"},
    };
    // Even when the name does not fit, ansi receives a conversion with each unwritable character
    // as '?', never a best-fit lookalike. A combining mark also becomes '?', so a decomposed name
    // never fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ansi;
        EXPECT_EQ(ToAnsiName(c.wide, ansi), c.fits);
        EXPECT_EQ(ansi, c.ansi);
    }
}

TEST(CodePageNames, TheReasonNamesTheSystemsCodePage) {
    EXPECT_EQ(NotInSystemCodePage(), "the system's code page (" + std::to_string(GetACP()) + ") lacks some of its characters");
}

}  // namespace
