/*
 * Splits INI lines into key and value entries and finds one section in a text held in memory,
 * following the profile functions. IniFile passes the lines the system's reader returns to
 * AddIniLine.
 */
#include "platform/IniSections.h"

#include "platform/IniText.h"

namespace {

constexpr const char* Blanks = " \t";

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string WithoutEnclosingQuotes(const std::string& value) {
    // Quotes must match: "\"a\"" and "'a'" give a, while "\"a'" and a lone quote stay as they are.
    const bool quoted = value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// No "=" gives the trimmed line as the key with no value; "k = v" gives key k and value v.
IniEntry EntryOf(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return {Trimmed(line), std::nullopt};
    return {Trimmed(line.substr(0, equals)), WithoutEnclosingQuotes(Trimmed(line.substr(equals + 1)))};
}

// The name a "[name]" line opens, or nothing for another line.
std::optional<std::string> SectionName(const std::string& line) {
    const std::size_t open = line.find_first_not_of(Blanks);
    if (open == std::string::npos || line[open] != '[') return std::nullopt;
    // The last "]" closes the name, so "[a]b" names a, and a "[" with no "]" is no section line.
    const std::size_t close = line.rfind(']');
    if (close == std::string::npos || close < open) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

}  // namespace

void AddIniLine(std::vector<IniEntry>& entries, const std::string& line) {
    IniEntry entry = EntryOf(line);
    // The key is everything before the first "=", trimmed, so "; a=b" is dropped as a comment,
    // while a line with an empty key is kept.
    if (entry.key.empty() || entry.key.front() != ';') entries.push_back(std::move(entry));
}

std::vector<IniEntry> IniTextSections::Section(const std::string& section) const {
    std::vector<IniEntry> entries;
    bool inSection = false;
    for (std::size_t start = 0; start < text_.size();) {
        std::size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        std::string line = text_.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::optional<std::string> name = SectionName(line)) {
            // Only the first section of the name counts.
            if (inSection) break;
            const IniNameLess less;
            inSection = !less(*name, section) && !less(section, *name);
            continue;
        }
        // Blank lines are no entries.
        if (inSection && line.find_first_not_of(Blanks) != std::string::npos) AddIniLine(entries, line);
    }
    return entries;
}
