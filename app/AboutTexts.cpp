/*
 * Builds the About box's three system lines: the query functions fill zeroed structures from the
 * system and the text functions format them, so a failed query shows zeros, or Unknown for the
 * platform.
 */
#include "app/AboutTexts.h"

#include <cstdio>

std::string OSInfoText(const OSVERSIONINFOA& version) {
    std::string text;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        text += version.dwMinorVersion >= 10 ? "Windows 98" : "Windows 95";
    else if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        text += "Windows NT";
    else
        text += "Unknown";
    char build[256];
    // With an empty service-pack text the line ends in a space before the bracket: major 5, minor
    // 1, build 2600 gives " (Build 5.1.2600 )".
    std::snprintf(build, sizeof build, " (Build %d.%d.%d %s)", static_cast<int>(version.dwMajorVersion),
                  static_cast<int>(version.dwMinorVersion), static_cast<int>(version.dwBuildNumber & 0xFFFF),
                  version.szCSDVersion);
    return text + build;
}

std::string ProcessorText(DWORD processorType) {
    switch (processorType) {
    case 386: return "Running on a 386 processor";
    case 486: return "Running on a 486 processor";
    case 586:
    case PROCESSOR_AMD_X8664: return "Running on a Pentium processor or higher";
    default: return "Running on an unknown processor";
    }
}

std::string MemoryText(long double figure) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.15g", static_cast<double>(figure));
    return "Total Physical Memory: " + std::string(digits) + " KB";
}

// The division is done on the integer before the conversion, so the remainder is dropped:
// 1,000,000,000 bytes give 976562 KB, not 976562.5.
long double MemoryFigure(std::uint64_t totalBytes) { return static_cast<long double>(totalBytes / 1024); }

long double TotalPhysicalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    return MemoryFigure(status.ullTotalPhys);
}

OSVERSIONINFOA SystemVersion() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    return version;
}

DWORD SystemProcessorType() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwProcessorType;
}
