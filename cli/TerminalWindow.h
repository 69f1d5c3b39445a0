#pragma once

#include "cli/ConsoleInterrupt.h"
#include "cli/KivContext.h"
#include "cli/TerminalProgressBar.h"
#include "platform/WindowState.h"

#include <optional>

// The window state for a terminal: no captions or cursor; only the progress shows, and
// Ctrl+C stops the work while it may be stopped.
class TerminalWindow : public WindowState, private CancelRequest {
public:
    explicit TerminalWindow(KivContext& context) : bar_(context.err, context.errIsTerminal), context_(context) {}
    void SetHourglassCursor() override {}
    void SetDefaultCursor() override {}
    void SetCaption(const std::string&) override {}
    void SetApplicationTitle(const std::string&) override {}
    ProgressBar& Progress() override { return bar_; }
    void OfferCancel(const std::string&) override { offered_.emplace(context_.cancel); }
    void WithdrawCancel() override { offered_.reset(); }
    CancelRequest& Cancel() override { return *this; }

private:
    bool Requested() override { return offered_ && offered_->Request().Requested(); }

    TerminalProgressBar bar_;
    KivContext& context_;
    std::optional<CommandCancel> offered_;
};
