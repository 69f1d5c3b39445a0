#pragma once

#include "platform/UniqueHandle.h"

#include <string>

#include <windows.h>
#include <wincrypt.h>

// What a restore put at a target, told by the file's size and SHA-1 ("1234:89ab..."):
// enough to know later whether the file still holds those bytes or was changed since, so
// that an undo or a resume keeps every change and copies nothing it does not need to.
class PlacedBytes {
public:
    // Opens the system's hashing once for all the files of one piece of work: opening it
    // costs far more than hashing a chat.
    PlacedBytes();
    // Empty when the file cannot be read: what cannot be read is never taken for unchanged.
    std::string Of(const std::string& path) const;

private:
    struct NoProvider {
        static HCRYPTPROV Value() { return 0; }
    };
    struct ReleaseProvider {
        void operator()(HCRYPTPROV provider) const { CryptReleaseContext(provider, 0); }
    };
    UniqueHandle<HCRYPTPROV, ReleaseProvider, NoProvider> provider_;
};
