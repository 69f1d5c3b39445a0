/*
 * Sets the main window's idle or busy look through WindowState. The busy look changes only the
 * caption and the title.
 */
#include "platform/WindowState.h"

#include "platform/ProgressBar.h"

void EnterIdleState(WindowState& window, const std::string& baseCaption) {
    window.SetDefaultCursor();
    window.Progress().SetPosition(0);
    window.SetCaption(baseCaption);
    window.SetApplicationTitle(baseCaption);
    window.WithdrawCancel();
}

void EnterBusyCaptions(WindowState& window, const std::string& baseCaption) {
    const std::string busy = baseCaption + " - Please wait...";
    window.SetCaption(busy);
    window.SetApplicationTitle(busy);
}
