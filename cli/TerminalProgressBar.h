#pragma once

#include "platform/ClampedProgressBar.h"

#include <iosfwd>

// Shows the progress as a percentage on one line of a terminal, rewritten in place;
// silent when the stream is not a terminal. A bar that was shown is erased when it goes,
// unless Finish left it on a line of its own.
class TerminalProgressBar : public ClampedProgressBar {
public:
    TerminalProgressBar(std::ostream& stream, bool isTerminal);
    ~TerminalProgressBar() override;
    void Update() override;
    // Ends the bar's line where it stands, so that what is written next starts a line.
    void Finish();

private:
    std::ostream& stream_;
    bool isTerminal_;
    int shownPercent_ = -1;
    bool finished_ = false;
};
