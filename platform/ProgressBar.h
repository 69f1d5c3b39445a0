#pragma once

#include <cstddef>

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
    // Tells, beside the bar, which file of how many the work is at, and repaints that at once.
    virtual void ShowFileCount(std::size_t number, std::size_t count) = 0;
};
