#pragma once

#include "platform/IniSections.h"

#include <string>
#include <utility>
#include <vector>

// An INI file read through the operating system's profile functions, which match section
// names without regard to case and also read files saved as UTF-16. Binding to a path reads
// nothing. The path should be a full path: the profile functions look for a bare name in the
// Windows folder. (Writing goes through IniText, in one go.)
class IniFile : public IniSections {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Read in one go: asking key by key reads and searches the whole file every time.
    std::vector<IniEntry> Section(const std::string& section) const override;

private:
    std::string path_;
};
