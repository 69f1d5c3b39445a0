#pragma once

#include "archive/MemberCompression.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CancelRequest;

// Exit statuses of the kiv tool.
enum KivStatus { KivOk = 0, KivDamaged = 1, KivUsage = 2 };

// Runs the kiv tool on its arguments (without the program name). Output for the user
// goes to out, one line per error or left-out file to err; a list of files given as "-"
// is read from in. argumentsNotInCodePage are the arguments (as args spells them, "?"
// for what does not fit) whose text the system's code page cannot write: on Windows no
// file can be opened under them. The long commands stop at their next file when cancel
// asks them to, or without one on Ctrl+C, and end with status 1. A smaller largestMember
// lets the tests reach the largest member size with small data. A failure no command
// expected (out of memory) is told on err and ends the run with status 2.
int RunKiv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false,
           std::istream* in = nullptr, const std::vector<std::string>& argumentsNotInCodePage = {},
           CancelRequest* cancel = nullptr, std::uint64_t largestMember = MaxMemberSize);
