#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One line of an INI section as the profile functions read it: the key, and the value when
// the line has an "=".
struct IniEntry {
    std::string key;
    std::optional<std::string> value;
};

// An INI file read through the operating system's profile functions, which match section
// names without regard to case and also read files saved as UTF-16. Binding to a path reads
// nothing. The path should be a full path: the profile functions look for a bare name in the
// Windows folder. (Writing goes through IniText, in one go.)
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // The section's entries in file order, read in one go (asking key by key reads and
    // searches the whole file every time); empty for a missing section. Keys and values
    // come without surrounding blanks, and a value without the quotes that enclose it, as
    // the profile functions answer for one key.
    std::vector<IniEntry> Section(const std::string& section) const;

private:
    std::string path_;
};
