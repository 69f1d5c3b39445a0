#include "cli/TerminalProgressBar.h"

#include <ostream>

TerminalProgressBar::TerminalProgressBar(std::ostream& stream, bool isTerminal)
    : stream_(stream), isTerminal_(isTerminal) {}

TerminalProgressBar::~TerminalProgressBar() {
    if (isTerminal_ && shownPercent_ >= 0 && !finished_) stream_ << "\r     \r" << std::flush;
}

void TerminalProgressBar::Update() {
    if (!isTerminal_ || finished_) return;
    const int percent = Max() == 0 ? 100 : static_cast<int>(static_cast<long long>(Position()) * 100 / Max());
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    stream_ << '\r' << percent << '%' << std::flush;
}

void TerminalProgressBar::Finish() {
    if (!isTerminal_ || shownPercent_ < 0 || finished_) return;
    finished_ = true;
    stream_ << '\n' << std::flush;
}
