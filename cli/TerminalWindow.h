#pragma once

#include "cli/KivContext.h"
#include "cli/TerminalProgressBar.h"
#include "platform/WindowState.h"

// The window state for a terminal: no captions or cursor; only the progress shows.
class TerminalWindow : public WindowState {
public:
    explicit TerminalWindow(KivContext& context) : bar_(context.err, context.errIsTerminal) {}
    void SetHourglassCursor() override {}
    void SetDefaultCursor() override {}
    void SetCaption(const std::string&) override {}
    void SetApplicationTitle(const std::string&) override {}
    ProgressBar& Progress() override { return bar_; }

private:
    TerminalProgressBar bar_;
};
