#pragma once

#include "platform/Dialogs.h"

#include <iosfwd>

class TerminalProgressBar;

// Dialogs for a terminal: every message goes to the error stream, on a line of its own
// (a progress bar's line is ended first). Questions are not printed, since kiv never
// waits for a keyboard: they are answered with the given default (Yes, No) and the
// command prints what it did in its own lines; Abort, Retry, Ignore is answered Ignore
// (files held open are settled by a policy of kiv's own).
class TerminalDialogs : public Dialogs {
public:
    TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer, TerminalProgressBar* bar = nullptr);
    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    void ShowMessage(const std::string& text) override;

private:
    std::ostream& err_;
    DialogAnswer questionAnswer_;
    TerminalProgressBar* bar_;
};
