#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

// The About box's three system lines, built from what the system reports.

// Platform name, then " (Build major.minor.build servicepack)"; the build number's high
// 16 bits are dropped.
std::string OSInfoText(const OSVERSIONINFOA& version);
// By the processor type number: 386, 486, 586 (Pentium or higher), anything else unknown.
// A 64-bit program is told 8664 where a 32-bit one on the same x86 processor is told 586,
// so 8664 reads as Pentium or higher too.
std::string ProcessorText(DWORD processorType);
// "Total Physical Memory: " and the figure in the general format (at most 15 significant
// digits), then " KB".
std::string MemoryText(long double figure);

// The memory figure for a byte count: the whole number of kilobytes, which is what the
// line's unit promises.
long double MemoryFigure(std::uint64_t totalBytes);
// The figure for this machine, from the system's extended memory status: the true total,
// also beyond 4 GB.
long double TotalPhysicalMemory();
// The system's own answers, for the box's start-up.
OSVERSIONINFOA SystemVersion();
DWORD SystemProcessorType();
