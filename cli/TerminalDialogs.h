#pragma once

#include "platform/Dialogs.h"

#include <iosfwd>

// Dialogs for a terminal: every message goes to the error stream, questions are
// answered with the given default (kiv never waits for a keyboard); Abort, Retry,
// Ignore is answered Ignore (files held open are settled by a policy of kiv's own).
class TerminalDialogs : public Dialogs {
public:
    TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer);
    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    void ShowMessage(const std::string& text) override;

private:
    std::ostream& err_;
    DialogAnswer questionAnswer_;
};
