#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Orders INI section and key names without regard to case, as the profile functions
// match them.
struct IniNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// An INI text built in memory and laid out byte for byte as the system's profile writer
// lays out a new file: "[section]" and "key=value" lines ended by CR LF, no blank lines,
// sections and keys in the order first written, names matched without regard to case
// (the first spelling stays), a later value replacing an earlier one, leading blanks of a
// value dropped. Writing it once replaces one rewrite of the whole file per entry.
class IniText {
public:
    void Set(const std::string& section, const std::string& key, std::string value);
    std::string Bytes() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::map<std::string, std::size_t, IniNameLess> entryIndex;
    };
    std::vector<Section> sections_;
    std::map<std::string, std::size_t, IniNameLess> sectionIndex_;
};
