#include "cli/WaitSeconds.h"

bool ParseWaitSeconds(const std::string& text, std::chrono::seconds& seconds) {
    // Six digits are more than a week: enough, and far from any overflow.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    seconds = std::chrono::seconds(std::stol(text));
    return true;
}
