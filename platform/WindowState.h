#pragma once

#include <string>

class CancelRequest;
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
    // From now on the user may stop the work so named ("backup", "restore"): the window
    // shows its Cancel button and the count of files, takes Esc and asks at its close
    // box; the work asks Cancel() at each file. A request made earlier is forgotten.
    virtual void OfferCancel(const std::string& work) = 0;
    // The work can no longer be stopped; nothing happens when it could not be.
    virtual void WithdrawCancel() = 0;
    virtual CancelRequest& Cancel() = 0;
};

// Offers a way to stop the work for as long as it lives, for commands that leave
// without reaching the idle state.
class CancelOffer {
public:
    CancelOffer(WindowState& window, const std::string& work) : window_(window) { window_.OfferCancel(work); }
    ~CancelOffer() { window_.WithdrawCancel(); }
    CancelOffer(const CancelOffer&) = delete;
    CancelOffer& operator=(const CancelOffer&) = delete;

private:
    WindowState& window_;
};

// Idle: default cursor, progress bar at 0, caption and title back to the base caption,
// always in this order; then no Cancel is offered any more.
void EnterIdleState(WindowState& window, const std::string& baseCaption);
// Busy: caption and title both the base caption followed by " - Please wait...".
void EnterBusyCaptions(WindowState& window, const std::string& baseCaption);
