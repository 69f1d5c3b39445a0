#pragma once

#include "archive/MemberCompression.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CancelRequest;
class MemberNameCodec;

// What every kiv command writes to, and how names reach it.
struct KivContext {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
    // Where "kiv create ARCHIVE -" reads its list of files; none in tests that give no input.
    std::istream* in = nullptr;
    // Converts member names to and from this system's file names; null where they are
    // the same bytes (Windows).
    const MemberNameCodec* names = nullptr;
    // The Windows code page texts are written in (--code-page; natively 1252 by default).
    unsigned codePage = 1252;
    // Arguments whose text the system's code page cannot write (Windows).
    std::vector<std::string> argumentsNotInCodePage = {};
    // Stops the long commands (create, extract, backup, restore) at their next file; none:
    // Ctrl+C does while they run.
    CancelRequest* cancel = nullptr;
    // The most bytes a member may expand to; smaller in tests, to reach it with small data.
    std::uint64_t largestMember = MaxMemberSize;
};

// Tells the user on one line what was wrong with the command line; returns the usage status.
int UsageError(KivContext& context, const std::string& text);
// True when the system's code page cannot write the argument's text.
bool IsNotInCodePage(const KivContext& context, const std::string& arg);
// Tells the user on one line that no file can be opened under that argument; returns the
// usage status.
int NameNotInCodePageError(KivContext& context, const std::string& arg);
