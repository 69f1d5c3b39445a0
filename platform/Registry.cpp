/*
 * Reads text values and tests subkeys under one root through at most one key held open:
 * OpenKeyReadOnly replaces current_, and ReadString and SubkeyPresent work on it, or on the root
 * while none is open.
 */
#include "platform/Registry.h"

#include "platform/Exception.h"

#include <cstring>
#include <vector>

void CloseRegistryKey::operator()(HKEY key) const { RegCloseKey(key); }

// A leading backslash, or no key open yet, starts at the root; "\Software" ignores the open key,
// while "Sub" opens below it.
HKEY Registry::Base(const std::string& path) const {
    const bool fromRoot = !path.empty() && path[0] == '\\';
    return fromRoot || !current_ ? root_ : current_.get();
}

bool Registry::OpenKeyReadOnly(const std::string& path) {
    // The root is the base then, so its backslash is dropped.
    const std::string relative = !path.empty() && path[0] == '\\' ? path.substr(1) : path;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(Base(path), relative.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    current_ = RegistryKey(opened);
    return true;
}

std::string Registry::ReadString(const std::string& name) const {
    const HKEY key = current_ ? current_.get() : root_;
    for (;;) {
        DWORD type = 0;
        DWORD size = 0;
        // The first query only sizes the value; a missing or zero-length value reads as empty.
        if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
            return std::string();
        // One spare zero byte, so a value stored without its terminator still ends.
        std::vector<char> data(size + 1, '\0');
        DWORD got = size;
        const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &got);
        // The value grew between the two calls: ask again.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::string();
        if (type != REG_SZ && type != REG_EXPAND_SZ) throw Exception("Invalid data type for '" + name + "'");
        // Ends at the first zero within the bytes read, so the stored terminator is not kept.
        return std::string(data.data(), strnlen(data.data(), got));
    }
}

bool Registry::SubkeyPresent(const std::string& name) const {
    const HKEY key = current_ ? current_.get() : root_;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegistryKey subkey(opened);
    return true;
}
