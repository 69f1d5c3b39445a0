#include "cli/TerminalDialogs.h"

#include <ostream>

TerminalDialogs::TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer)
    : err_(err), questionAnswer_(questionAnswer) {}

DialogAnswer TerminalDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    err_ << "kiv: " << DialogTitle(kind) << ": " << text << '\n';
    return buttons == DialogButtons::YesNo ? questionAnswer_ : DialogAnswer::Ok;
}

void TerminalDialogs::ShowMessage(const std::string& text) { err_ << "kiv: " << text << '\n'; }
