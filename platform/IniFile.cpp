#include "platform/IniFile.h"

#include <windows.h>

namespace {

// The profile reader answers size - 2 when the buffer was too small; the first buffer
// holds any ordinary section, larger ones are asked for by doubling.
const DWORD FirstBufferSize = 64 * 1024;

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
        AddIniLine(entries, buffer.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}
