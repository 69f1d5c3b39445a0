#pragma once

#include <string>

class ProgressBar;

// What the backup and restore commands change on the main window while they run.
class WindowState {
public:
    virtual ~WindowState() = default;
    virtual void SetHourglassCursor() = 0;
    virtual void SetDefaultCursor() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    virtual ProgressBar& Progress() = 0;
};

// Idle: default cursor, progress bar at 0, caption and title back to the base caption,
// always in this order.
void EnterIdleState(WindowState& window, const std::string& baseCaption);
// Busy: caption and title both the base caption followed by " - Please wait...".
void EnterBusyCaptions(WindowState& window, const std::string& baseCaption);
