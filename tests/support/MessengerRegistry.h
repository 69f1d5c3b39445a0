#pragma once

#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

// The messenger's registry key in the test prefix's HKEY_CURRENT_USER, made by one test
// and removed again (with all below it, and its parents when they are left empty), also
// when a failed test left it behind.
class MessengerRegistry {
public:
    static constexpr const char* KeyPath = "Software\\Mirabilis\\ICQ\\DefaultPrefs";

    MessengerRegistry() { Remove(); }
    ~MessengerRegistry() {
        if (key_) RegCloseKey(key_);
        Remove();
    }
    MessengerRegistry(const MessengerRegistry&) = delete;
    MessengerRegistry& operator=(const MessengerRegistry&) = delete;

    // Creates the key itself; the other calls create it when needed.
    HKEY Key() {
        if (!key_) {
            EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                      ERROR_SUCCESS);
        }
        return key_;
    }
    void AddSubkey(const std::string& name) {
        HKEY subkey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(Key(), name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &subkey, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(subkey);
    }
    void SetValue(const std::string& name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExA(Key(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    // A text value stored with its terminating zero, as programs store them.
    void SetText(const std::string& name, const std::string& text, DWORD type = REG_SZ) {
        SetValue(name, type, text + '\0');
    }

private:
    // Opens the key's subkeys to everyone again (their owner may always change the access
    // list), so a subkey a test locked cannot keep the tree from being deleted.
    static void UnlockSubkeys() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        char name[256];
        for (DWORD i = 0, length = sizeof name; RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
             ++i, length = sizeof name) {
            HKEY subkey = nullptr;
            if (RegOpenKeyExA(key, name, 0, WRITE_DAC, &subkey) != ERROR_SUCCESS) continue;
            SECURITY_DESCRIPTOR open;
            InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
            SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);  // no access list: everyone may do everything
            RegSetKeySecurity(subkey, DACL_SECURITY_INFORMATION, &open);
            RegCloseKey(subkey);
        }
        RegCloseKey(key);
    }

    static void Remove() {
        UnlockSubkeys();
        RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Mirabilis\\ICQ");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Mirabilis");
    }

    HKEY key_ = nullptr;
};
#endif
