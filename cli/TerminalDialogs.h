#pragma once

#include "platform/Dialogs.h"

#include <chrono>
#include <iosfwd>

// Dialogs for a terminal: every message goes to the error stream, questions are
// answered with the given default (kiv never waits for a keyboard). Asked about files
// held open by another program, it tries again once a second for as long as it was
// given to wait for them, and then goes on without them.
class TerminalDialogs : public Dialogs {
public:
    TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer,
                    std::chrono::seconds waitForUnlock = std::chrono::seconds(0));
    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    void ShowMessage(const std::string& text) override;

private:
    DialogAnswer HeldFilesAnswer();

    std::ostream& err_;
    DialogAnswer questionAnswer_;
    std::chrono::seconds waitForUnlock_;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point waitEnds_;
};
