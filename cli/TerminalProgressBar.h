#pragma once

#include "platform/ClampedProgressBar.h"

#include <iosfwd>
#include <string>

// Shows the progress as a percentage on one line of a terminal, rewritten in place, led
// by the phase and its count ("Placing 2,677 of 3,005 files 89%"); each phase gets a line
// of its own. Silent when the stream is not a terminal. A bar that was shown is erased
// when it goes, unless its line was ended.
class TerminalProgressBar : public ClampedProgressBar {
public:
    TerminalProgressBar(std::ostream& stream, bool isTerminal);
    ~TerminalProgressBar() override;
    void Update() override;
    void BeginPhase(const std::string& doing, const std::string& counted) override;
    void ShowFileCount(std::size_t number, std::size_t count) override;
    // Ends the bar's line where it stands, so that what is written next starts a line;
    // the next progress starts a line of its own.
    void Finish();

private:
    void Draw();

    std::ostream& stream_;
    bool isTerminal_;
    std::string doing_;
    std::string counted_;
    std::string label_;
    // The phase has shown a count, and so a percentage.
    bool counting_ = false;
    // What the open line shows; empty when no line is open.
    std::string shown_;
};
