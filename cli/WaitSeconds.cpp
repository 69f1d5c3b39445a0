#include "cli/WaitSeconds.h"

#include <thread>

bool ParseWaitSeconds(const std::string& text, std::chrono::seconds& seconds) {
    // Six digits are more than a week: enough, and far from any overflow.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    seconds = std::chrono::seconds(std::stol(text));
    return true;
}

DialogAnswer WaitForUnlock::Decide(const std::vector<std::string>& files, const std::string& failedTo) {
    const auto now = std::chrono::steady_clock::now();
    if (!waiting_) {
        // Told once; the retries that follow say something only when they give up.
        dialogs_.MessageDlg(HeldFilesNotice(files, failedTo), DialogKind::Warning, DialogButtons::Ok);
        waiting_ = true;
        waitEnds_ = now + wait_;
        if (wait_.count() > 0)
            dialogs_.ShowMessage("waiting up to " + std::to_string(wait_.count()) + " second(s) for them to be closed");
    }
    if (now >= waitEnds_) {
        waiting_ = false;
        dialogs_.ShowMessage("going on without the files held open");
        return DialogAnswer::Ignore;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return DialogAnswer::Retry;
}
