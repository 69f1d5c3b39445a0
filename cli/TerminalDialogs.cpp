#include "cli/TerminalDialogs.h"

#include <algorithm>
#include <ostream>
#include <thread>

TerminalDialogs::TerminalDialogs(std::ostream& err, DialogAnswer questionAnswer, std::chrono::seconds waitForUnlock)
    : err_(err), questionAnswer_(questionAnswer), waitForUnlock_(waitForUnlock) {}

DialogAnswer TerminalDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    if (buttons == DialogButtons::AbortRetryIgnore) {
        // Told once; the retries that follow repeat it only when they give up.
        if (!waiting_) err_ << "kiv: " << DialogTitle(kind) << ": " << text << '\n';
        return HeldFilesAnswer();
    }
    err_ << "kiv: " << DialogTitle(kind) << ": " << text << '\n';
    if (buttons == DialogButtons::YesNoDefaultNo) return DialogAnswer::No;
    return buttons == DialogButtons::YesNo ? questionAnswer_ : DialogAnswer::Ok;
}

void TerminalDialogs::ShowMessage(const std::string& text) {
    // One "kiv:" line per line of the message; the blank lines of a message box are left out.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) err_ << "kiv: " << text.substr(start, end - start) << '\n';
        start = end + 1;
    }
}

DialogAnswer TerminalDialogs::HeldFilesAnswer() {
    const auto now = std::chrono::steady_clock::now();
    if (!waiting_) {
        waiting_ = true;
        waitEnds_ = now + waitForUnlock_;
        if (waitForUnlock_.count() > 0)
            err_ << "kiv: waiting up to " << waitForUnlock_.count() << " second(s) for them to be closed\n";
    }
    if (now >= waitEnds_) {
        waiting_ = false;
        err_ << "kiv: going on without the files held open\n";
        return DialogAnswer::Ignore;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return DialogAnswer::Retry;
}
