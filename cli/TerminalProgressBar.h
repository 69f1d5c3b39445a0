#pragma once

#include "platform/ProgressBar.h"

#include <iosfwd>

// Shows the progress as a percentage on one line of a terminal, rewritten in place;
// silent when the stream is not a terminal.
class TerminalProgressBar : public ProgressBar {
public:
    TerminalProgressBar(std::ostream& stream, bool isTerminal);
    ~TerminalProgressBar() override;
    int Max() const override { return max_; }
    void SetMax(int max) override;
    int Position() const override { return position_; }
    void SetPosition(int position) override;
    void Update() override;

private:
    std::ostream& stream_;
    bool isTerminal_;
    int max_ = 100;
    int position_ = 0;
    int shownPercent_ = -1;
};
