#pragma once

#include "platform/UniqueHandle.h"

#include <string>

#include <windows.h>

struct CloseRegistryKey {
    void operator()(HKEY key) const;
};
// One open registry key; never one of the predefined roots, which are not ours to close.
using RegistryKey = UniqueHandle<HKEY, CloseRegistryKey>;

// A registry reader over one root (HKEY_CURRENT_USER unless told otherwise), holding at
// most one open key at a time. It only reads.
class Registry {
public:
    explicit Registry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}

    // Opens a key for reading. A path that begins with a backslash starts at the root;
    // any other path starts at the key already open (at the root when none is).
    bool OpenKeyReadOnly(const std::string& path);
    // A text value of the plain or expandable type as stored, variables not expanded;
    // empty when the value is missing or empty. Any other type raises
    // "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name) const;
    // True exactly when the subkey of the open key opens with all access rights.
    bool SubkeyPresent(const std::string& name) const;

private:
    HKEY Base(const std::string& path) const;

    HKEY root_;
    RegistryKey current_;
};
