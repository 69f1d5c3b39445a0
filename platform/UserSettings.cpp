/*
 * Reads and writes per-user text settings under one key below HKEY_CURRENT_USER. Reading goes
 * through the Registry wrapper and treats any failure as an unset value. Writing calls the Windows
 * API directly and creates the key when it is missing.
 */
#include "platform/UserSettings.h"

#include "platform/Registry.h"

#include <windows.h>

namespace {

const char* const SettingsKeyPath = "Software\\Brimvel";

}  // namespace

std::string ReadUserSetting(const std::string& name) {
    Registry registry;
    if (!registry.OpenKeyReadOnly(std::string("\\") + SettingsKeyPath)) return std::string();
    try {
        return registry.ReadString(name);
    } catch (const std::exception&) {
        return std::string();
    }
}

bool WriteUserSetting(const std::string& name, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const RegistryKey key(opened);
    // The size counts the terminating null, which REG_SZ data is stored with.
    return RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}
