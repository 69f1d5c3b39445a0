/*
 * Fingerprints a file as its byte count and its SHA-1 in lowercase hex. The CryptoAPI provider is
 * acquired once in the constructor, and a hash object is made for each call and destroyed by
 * CryptHash. Any failure along the way yields an empty string.
 */
#include "restore/PlacedBytes.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"

#include <vector>


namespace {

struct NoHash {
    // Zero is the empty value, so a hash that was never created is never destroyed.
    static HCRYPTHASH Value() { return 0; }
};
struct DestroyHash {
    void operator()(HCRYPTHASH hash) const { CryptDestroyHash(hash); }
};
using CryptHash = UniqueHandle<HCRYPTHASH, DestroyHash, NoHash>;

}  // namespace

PlacedBytes::PlacedBytes() {
    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT needs no key container; on failure provider_ stays empty and every Of
    // returns an empty string.
    if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) provider_.reset(provider);
}

std::string PlacedBytes::Of(const std::string& path) const {
    if (!provider_) return std::string();
    HCRYPTHASH hash = 0;
    if (!CryptCreateHash(provider_.get(), CALG_SHA1, 0, 0, &hash)) return std::string();
    const CryptHash ownedHash(hash);
    std::uint64_t size = 0;
    try {
        FileStream file(path, FileStream::Mode::OpenRead);
        std::vector<char> buffer(64 * 1024);
        for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) > 0;) {
            if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(got), 0))
                return std::string();
            // The size is counted from the bytes hashed, so it always matches what the digest
            // covers.
            size += got;
        }
    } catch (const Exception&) {
        return std::string();
    }
    BYTE digest[20];
    DWORD length = sizeof digest;
    if (!CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0)) return std::string();
    static const char hex[] = "0123456789abcdef";
    // A 5-byte file gives "5:" followed by 40 hex digits, two per digest byte, high nibble first.
    std::string text = std::to_string(size) + ":";
    for (DWORD i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}
