#pragma once

#include <string>
#include <utility>
#include <vector>

// An INI file read through the operating system's profile functions, which match section
// and key names without regard to case. Binding to a path reads nothing. The path should
// be a full path: the profile functions look for a bare name in the Windows folder.
// (Writing goes through IniText, in one go.)
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // True when the section holds at least one key.
    bool SectionExists(const std::string& section) const;
    // The section's key names in file order; empty for a missing section.
    std::vector<std::string> Keys(const std::string& section) const;
    // The key's value, or the default when there is no such key. No length limit.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

private:
    std::string path_;
};
