#pragma once

#include <iosfwd>
#include <string>

// What every kiv command writes to.
struct KivContext {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
    // Where "kiv create ARCHIVE -" reads its list of files; none in tests that give no input.
    std::istream* in = nullptr;
};

// Tells the user on one line what was wrong with the command line; returns the usage status.
int UsageError(KivContext& context, const std::string& text);
