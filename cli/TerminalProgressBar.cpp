/*
 * Draws progress on one terminal line that is rewritten through carriage returns. BeginPhase ends
 * the previous line and shows the phase name, ShowFileCount swaps in a count with a percentage,
 * and Update redraws. shown_ lets Draw skip unchanged text and tells Finish whether a line is
 * open.
 */
#include "cli/TerminalProgressBar.h"

#include <ostream>

TerminalProgressBar::TerminalProgressBar(std::ostream& stream, bool isTerminal)
    : stream_(stream), isTerminal_(isTerminal) {}

TerminalProgressBar::~TerminalProgressBar() {
    if (isTerminal_ && !shown_.empty()) stream_ << '\r' << std::string(shown_.size(), ' ') << '\r' << std::flush;
}

void TerminalProgressBar::Update() { Draw(); }

void TerminalProgressBar::BeginPhase(const std::string& doing, const std::string& counted) {
    Finish();
    ClampedProgressBar::BeginPhase(doing, counted);
    doing_ = doing;
    counted_ = counted;
    label_ = doing;
    counting_ = false;
    Draw();
}

void TerminalProgressBar::ShowFileCount(std::size_t number, std::size_t count) {
    // Counts that come before any named phase are dropped.
    if (doing_.empty()) return;
    label_ = ProgressCountText(doing_, counted_, number, count);
    counting_ = true;
    Draw();
}

void TerminalProgressBar::Draw() {
    if (!isTerminal_) return;
    // A zero Max reads as 100%; long long keeps Position*100 from overflowing, e.g. 2677*100/3005
    // = 89.
    const int percent = Max() == 0 ? 100 : static_cast<int>(static_cast<long long>(Position()) * 100 / Max());
    // A phase that counts nothing is told by its name alone.
    const std::string text = label_.empty() ? std::to_string(percent) + '%'
                             : counting_    ? label_ + " " + std::to_string(percent) + '%'
                                            : label_;
    if (text == shown_) return;
    // A shorter text is padded over what the longer one left.
    const std::size_t padding = shown_.size() > text.size() ? shown_.size() - text.size() : 0;
    stream_ << '\r' << text << std::string(padding, ' ') << std::flush;
    shown_ = text;
}

void TerminalProgressBar::Finish() {
    if (!isTerminal_ || shown_.empty()) return;
    // Clearing shown_ makes the next Draw start a new line with no padding.
    stream_ << '\n' << std::flush;
    shown_.clear();
}
