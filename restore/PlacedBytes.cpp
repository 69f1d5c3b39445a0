#include "restore/PlacedBytes.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/UniqueHandle.h"

#include <vector>

#include <windows.h>
#include <wincrypt.h>

namespace {

struct NoProvider {
    static HCRYPTPROV Value() { return 0; }
};
struct ReleaseProvider {
    void operator()(HCRYPTPROV provider) const { CryptReleaseContext(provider, 0); }
};
struct NoHash {
    static HCRYPTHASH Value() { return 0; }
};
struct DestroyHash {
    void operator()(HCRYPTHASH hash) const { CryptDestroyHash(hash); }
};
using CryptProvider = UniqueHandle<HCRYPTPROV, ReleaseProvider, NoProvider>;
using CryptHash = UniqueHandle<HCRYPTHASH, DestroyHash, NoHash>;

}  // namespace

std::string PlacedBytesOf(const std::string& path) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return std::string();
    const CryptProvider ownedProvider(provider);
    HCRYPTHASH hash = 0;
    if (!CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash)) return std::string();
    const CryptHash ownedHash(hash);
    std::uint64_t size = 0;
    try {
        FileStream file(path, FileStream::Mode::OpenRead);
        std::vector<char> buffer(64 * 1024);
        for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) > 0;) {
            if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(got), 0))
                return std::string();
            size += got;
        }
    } catch (const Exception&) {
        return std::string();
    }
    BYTE digest[20];
    DWORD length = sizeof digest;
    if (!CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0)) return std::string();
    static const char hex[] = "0123456789abcdef";
    std::string text = std::to_string(size) + ":";
    for (DWORD i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}
