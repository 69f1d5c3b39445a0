#pragma once

#include <cstddef>
#include <string>

// The window's progress bar as the commands and the archive unit drive it.
// Position is kept between 0 and Max, as a real progress control keeps it.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual int Max() const = 0;
    virtual void SetMax(int max) = 0;
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
    // Repaints at once, without waiting for the message loop.
    virtual void Update() = 0;
    // Starts a stretch of the work that has a bar of its own, empty at first: what is
    // done ("Reading") and what it counts ("files"), so that the count beside the bar
    // reads "Reading 456 of 3,005 files"; a stretch that counts nothing is told by its
    // name alone ("Checking the backup").
    virtual void BeginPhase(const std::string& doing, const std::string& counted) = 0;
    // Tells, beside the bar, which file (or thing of the phase) of how many the work is
    // at, and repaints that at once.
    virtual void ShowFileCount(std::size_t number, std::size_t count) = 0;
};

// A number grouped by thousands, "3,005", as the counts show it.
std::string GroupedNumber(unsigned long long number);

// What the count beside a bar reads: the phase's words around "N of M" (numbers grouped
// by thousands, "3,005"), or "file N of M" before any phase.
std::string ProgressCountText(const std::string& doing, const std::string& counted, std::size_t number,
                              std::size_t count);
