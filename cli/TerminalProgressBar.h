#pragma once

#include "platform/ClampedProgressBar.h"

#include <iosfwd>

// Shows the progress as a percentage on one line of a terminal, rewritten in place;
// silent when the stream is not a terminal.
class TerminalProgressBar : public ClampedProgressBar {
public:
    TerminalProgressBar(std::ostream& stream, bool isTerminal);
    ~TerminalProgressBar() override;
    void Update() override;

private:
    std::ostream& stream_;
    bool isTerminal_;
    int shownPercent_ = -1;
};
