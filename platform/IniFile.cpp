#include "platform/IniFile.h"

#include <windows.h>

namespace {

// The profile reader answers size - 2 when the buffer was too small; the first buffer
// holds any ordinary section, larger ones are asked for by doubling.
const DWORD FirstBufferSize = 64 * 1024;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string WithoutEnclosingQuotes(const std::string& value) {
    const bool quoted = value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

IniEntry EntryOf(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return {Trimmed(line), std::nullopt};
    return {Trimmed(line.substr(0, equals)), WithoutEnclosingQuotes(Trimmed(line.substr(equals + 1)))};
}

}  // namespace

std::vector<IniEntry> IniFile::Section(const std::string& section) const {
    std::string buffer(FirstBufferSize, '\0');
    DWORD length;
    for (;;) {
        length = GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()), path_.c_str());
        if (length + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    // The lines follow each other, each ended by a zero byte.
    std::vector<IniEntry> entries;
    for (std::size_t at = 0; at < length;) {
        const std::size_t end = buffer.find('\0', at);
        IniEntry entry = EntryOf(buffer.substr(at, end - at));
        // A comment is no entry, whether or not this system's reader hands it on.
        if (entry.key.empty() || entry.key.front() != ';') entries.push_back(std::move(entry));
        at = end + 1;
    }
    return entries;
}
