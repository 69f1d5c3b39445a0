#include "cli/TerminalProgressBar.h"

#include <algorithm>
#include <ostream>

TerminalProgressBar::TerminalProgressBar(std::ostream& stream, bool isTerminal)
    : stream_(stream), isTerminal_(isTerminal) {}

TerminalProgressBar::~TerminalProgressBar() {
    if (isTerminal_ && shownPercent_ >= 0) stream_ << "\r     \r" << std::flush;
}

void TerminalProgressBar::SetMax(int max) {
    max_ = std::max(max, 0);
    position_ = std::min(position_, max_);
}

void TerminalProgressBar::SetPosition(int position) { position_ = std::clamp(position, 0, max_); }

void TerminalProgressBar::Update() {
    if (!isTerminal_) return;
    const int percent = max_ == 0 ? 100 : static_cast<int>(static_cast<long long>(position_) * 100 / max_);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    stream_ << '\r' << percent << '%' << std::flush;
}
