#include "platform/IniFile.h"

#include <windows.h>

namespace {

// The profile reader answers size - 1 (one value) or size - 2 (a list of names) when the
// buffer was too small; the first buffer holds any ordinary manifest, larger ones are
// asked for by doubling.
const DWORD FirstBufferSize = 4096;

}  // namespace

bool IniFile::SectionExists(const std::string& section) const { return !Keys(section).empty(); }

std::vector<std::string> IniFile::Keys(const std::string& section) const {
    std::string buffer(FirstBufferSize, '\0');
    DWORD length;
    for (;;) {
        length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), path_.c_str());
        if (length + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    // The names follow each other, each ended by a zero byte.
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < length;) {
        const std::size_t end = buffer.find('\0', at);
        keys.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    return keys;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
    std::string buffer(FirstBufferSize, '\0');
    DWORD length;
    for (;;) {
        length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                          static_cast<DWORD>(buffer.size()), path_.c_str());
        if (length + 1 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(length);
    return buffer;
}
