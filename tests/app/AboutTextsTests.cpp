/*
 * Checks the three system lines of the About box as pure functions of their inputs: OSInfoText of
 * a filled OSVERSIONINFOA, ProcessorText of a processor type, and MemoryText of the MemoryFigure
 * made from a byte count. Each test walks a table of cases, and SCOPED_TRACE names the case that
 * fails.
 */
#include "app/AboutTexts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a version structure as the system would fill it, with the size field set and the service
// pack text copied in. Every other field stays zero.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwPlatformId = platform;
    version.dwMajorVersion = major;
    version.dwMinorVersion = minor;
    version.dwBuildNumber = build;
    std::strcpy(version.szCSDVersion, servicePack);
    return version;
}

}  // namespace

TEST(AboutTexts, OperatingSystemLineNamesThePlatformAndItsBuild) {
    struct Case {
        OSVERSIONINFOA version;
        const char* expected;
    };
    // Minor versions 10 and 90 both read as Windows 98, while 0 and 9 read as Windows 95. An empty
    // service pack still leaves the space before the closing bracket. On NT only the low word of
    // the build shows: 0x12347601 gives 30209, which is 0x7601.
    const Case cases[] = {
        // The 9x family keeps major and minor version in the build number's high word.
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A07CE, "A"), "Windows 98 (Build 4.10.1998 A)"},
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0x045A0BB8, ""), "Windows 98 (Build 4.90.3000 )"},
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 9, 0x040903B6, "B"), "Windows 95 (Build 4.9.950 B)"},
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x040003B6, ""), "Windows 95 (Build 4.0.950 )"},
        {Version(VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4"), "Windows NT (Build 5.0.2195 Service Pack 4)"},
        {Version(VER_PLATFORM_WIN32_NT, 6, 1, 0x12347601, "Service Pack 1"), "Windows NT (Build 6.1.30209 Service Pack 1)"},
        {Version(VER_PLATFORM_WIN32s, 3, 11, 0, ""), "Unknown (Build 3.11.0 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(OSInfoText(c.version), c.expected);
    }
}

TEST(AboutTexts, ProcessorLineKnowsThreeTypesAndTheSixtyFourBitNameOfTheLast) {
    struct Case {
        DWORD processorType;
        const char* expected;
    };
    // Only 386, 486, 586 and 8664 are known. Near values such as 585 and 686 fall to the unknown
    // line.
    const Case cases[] = {
        {386, "Running on a 386 processor"},
        {486, "Running on a 486 processor"},
        {586, "Running on a Pentium processor or higher"},
        // What a 64-bit program is told on the x86 processor that a 32-bit one sees as 586.
        {8664, "Running on a Pentium processor or higher"},
        {0, "Running on an unknown processor"},
        {585, "Running on an unknown processor"},
        {686, "Running on an unknown processor"},
        {2200, "Running on an unknown processor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processorType);
        EXPECT_EQ(ProcessorText(c.processorType), c.expected);
    }
}

TEST(AboutTexts, MemoryLineShowsTheWholeKilobytes) {
    struct Case {
        std::uint64_t bytes;
        const char* expected;
    };
    // Kilobytes are whole and rounded down: 1536 bytes give 1 KB and 1023 give 0. The count is
    // 64-bit, so 2^50 + 1024 bytes gives 2^40 + 1 = 1099511627777 KB.
    const Case cases[] = {
        {128u * 1024 * 1024, "Total Physical Memory: 131072 KB"},
        {1536, "Total Physical Memory: 1 KB"},
        {1023, "Total Physical Memory: 0 KB"},
        {0xFFFFFFFFu, "Total Physical Memory: 4194303 KB"},
        // Beyond 32 bits the total is still the true one.
        {0x100000000u, "Total Physical Memory: 4194304 KB"},
        {24ull * 1024 * 1024 * 1024, "Total Physical Memory: 25165824 KB"},
        {(1ull << 50) + 1024, "Total Physical Memory: 1099511627777 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(MemoryText(MemoryFigure(c.bytes)), c.expected);
    }
}
