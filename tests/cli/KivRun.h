#pragma once

#include "cli/Kiv.h"

#include <sstream>
#include <string>
#include <vector>

// One run of the kiv tool in the test's own process, with what it printed.
struct KivRun {
    int status;
    std::string out;
    std::string err;
};

inline KivRun Kiv(const std::vector<std::string>& args, const std::string* input = nullptr) {
    std::ostringstream out, err;
    std::istringstream in(input ? *input : std::string());
    const int status = RunKiv(args, out, err, false, input ? &in : nullptr);
    return {status, out.str(), err.str()};
}
