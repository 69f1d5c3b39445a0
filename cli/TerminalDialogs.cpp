/*
 * Prints dialog messages for a terminal as "kiv:" lines on the error stream and answers questions
 * without printing them. Any open progress line is ended first so that each message starts a line
 * of its own.
 */
#include "cli/TerminalDialogs.h"

#include "cli/TerminalProgressBar.h"

#include <algorithm>
#include <ostream>

TerminalDialogs::TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer, TerminalProgressBar* bar)
    : err_(err), questionAnswer_(questionAnswer), bar_(bar) {}

DialogAnswer TerminalDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    switch (buttons) {
    // This button set is always answered No, whatever default was given.
    case DialogButtons::YesNoDefaultNo: return DialogAnswer::No;
    case DialogButtons::YesNo: return questionAnswer_;
    default: break;
    }
    if (bar_) bar_->Finish();
    err_ << "kiv: " << DialogTitle(kind) << ": " << text << '\n';
    // Abort, Retry, Ignore gets Ignore; every other set gets Ok.
    return buttons == DialogButtons::AbortRetryIgnore ? DialogAnswer::Ignore : DialogAnswer::Ok;
}

void TerminalDialogs::ShowMessage(const std::string& text) {
    if (bar_) bar_->Finish();
    // One "kiv:" line per line of the message; the blank lines of a message box are left out.
    std::size_t start = 0;
    // Using <= prints a last line that has no trailing newline: "a\n\nb" prints "a", skips the
    // empty middle, then prints "b".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) err_ << "kiv: " << text.substr(start, end - start) << '\n';
        start = end + 1;
    }
}
