#pragma once

#include <string>
#include <utility>
#include <vector>

// An INI file read and written through the operating system's profile functions, which
// match section and key names without regard to case. Binding to a path reads and
// creates nothing; every write goes to the file at once. The path should be a full
// path: the profile functions look for a bare name in the Windows folder.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Creates the file, the section or the key where missing; replaces the value of an
    // existing key. Raises "Unable to write to <path>" when the write fails.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Makes the profile writer commit what it holds to disk.
    void Flush();

    // True when the section holds at least one key.
    bool SectionExists(const std::string& section) const;
    // The section's key names in file order; empty for a missing section.
    std::vector<std::string> Keys(const std::string& section) const;
    // The key's value, or the default when there is no such key. No length limit.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

private:
    std::string path_;
};
