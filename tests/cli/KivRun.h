#pragma once

#include "cli/Kiv.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// One run of the kiv tool in the test's own process, with what it printed.
struct KivRun {
    int status;
    std::string out;
    std::string err;
};

// With a cancel, the long commands ask it at each file instead of Ctrl+C.
inline KivRun Kiv(const std::vector<std::string>& args, const std::string* input = nullptr,
                  CancelRequest* cancel = nullptr) {
    std::ostringstream out, err;
    std::istringstream in(input ? *input : std::string());
    const int status = RunKiv(args, out, err, false, input ? &in : nullptr, {}, cancel);
    return {status, out.str(), err.str()};
}

// A smaller largest member size lets a test reach it with small data.
inline KivRun Kiv(const std::vector<std::string>& args, const std::string* input, std::uint64_t largestMember) {
    std::ostringstream out, err;
    std::istringstream in(input ? *input : std::string());
    const int status = RunKiv(args, out, err, false, input ? &in : nullptr, {}, nullptr, largestMember);
    return {status, out.str(), err.str()};
}

// A run on a terminal: what it wrote to standard output and standard error, both shown
// there in the order written.
struct KivShown {
    int status;
    std::string shown;
};

inline KivShown KivOnTerminal(const std::vector<std::string>& args) {
    std::ostringstream shown;
    const int status = RunKiv(args, shown, shown, true);
    return {status, shown.str()};
}
