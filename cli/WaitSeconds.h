#pragma once

#include "messenger/HeldFiles.h"

#include <chrono>
#include <string>

// The SECONDS of --wait-for-unlock: a whole number, 0 or more; false for anything else.
bool ParseWaitSeconds(const std::string& text, std::chrono::seconds& seconds);

// --wait-for-unlock: files held open by another program are named once through the
// terminal's dialogs (a notice, not a question kiv cannot ask), then tried again once a second for as long as it was given to wait for them,
// and then left out (kiv never waits for a keyboard).
class WaitForUnlock : public HeldFilesPolicy {
public:
    WaitForUnlock(Dialogs& dialogs, std::chrono::seconds wait) : dialogs_(dialogs), wait_(wait) {}
    DialogAnswer Decide(const std::vector<std::string>& files, const std::string& failedTo) override;

private:
    Dialogs& dialogs_;
    std::chrono::seconds wait_;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point waitEnds_;
};
