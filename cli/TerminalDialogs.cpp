#include "cli/TerminalDialogs.h"

#include <ostream>

namespace {
const char* Title(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Confirm: return "Confirm";
    }
    return "";
}
}  // namespace

TerminalDialogs::TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer)
    : err_(err), questionAnswer_(questionAnswer) {}

DialogAnswer TerminalDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    err_ << "kiv: " << Title(kind) << ": " << text << '\n';
    return buttons == DialogButtons::YesNo ? questionAnswer_ : DialogAnswer::Ok;
}

void TerminalDialogs::ShowMessage(const std::string& text) { err_ << "kiv: " << text << '\n'; }
