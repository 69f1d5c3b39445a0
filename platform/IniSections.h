#pragma once

#include <optional>
#include <string>
#include <vector>

// One line of an INI section as the profile functions read it: the key, and the value when
// the line has an "=".
struct IniEntry {
    std::string key;
    std::optional<std::string> value;
};

// The sections of an INI text, read as the operating system's profile functions read
// them: section names match without regard to case, and the first section of a name counts.
class IniSections {
public:
    virtual ~IniSections() = default;
    // The section's entries in file order; empty for a missing section. Keys and values
    // come without surrounding blanks, and a value without the quotes that enclose it, as
    // the profile functions answer for one key. Comments are no entries.
    virtual std::vector<IniEntry> Section(const std::string& section) const = 0;
};

// Adds a section's line to its entries as the profile functions answer for one key,
// unless it is a comment, which is no entry whether or not the system's reader hands it on.
void AddIniLine(std::vector<IniEntry>& entries, const std::string& line);

// An INI text in memory, read as the profile functions read it from a file. Portable, so
// that a manifest carried inside an archive reads the same on every system.
class IniTextSections : public IniSections {
public:
    explicit IniTextSections(std::string text) : text_(std::move(text)) {}
    std::vector<IniEntry> Section(const std::string& section) const override;

private:
    std::string text_;
};
