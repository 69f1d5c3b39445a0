#pragma once

#include <string>

// A strict order of file names in which two names are equivalent exactly when
// SameFileName holds for them, for sets and maps keyed by file name.
struct FileNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
