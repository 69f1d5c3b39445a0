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

inline KivRun Kiv(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunKiv(args, out, err);
    return {status, out.str(), err.str()};
}
