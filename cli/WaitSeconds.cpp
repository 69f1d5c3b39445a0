#include "cli/WaitSeconds.h"

#include <ostream>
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
        err_ << "kiv: " << DialogTitle(DialogKind::Warning) << ": " << HeldFilesQuestion(files, failedTo) << '\n';
        waiting_ = true;
        waitEnds_ = now + wait_;
        if (wait_.count() > 0) err_ << "kiv: waiting up to " << wait_.count() << " second(s) for them to be closed\n";
    }
    if (now >= waitEnds_) {
        waiting_ = false;
        err_ << "kiv: going on without the files held open\n";
        return DialogAnswer::Ignore;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return DialogAnswer::Retry;
}
