#include "archive/MemberExpansion.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>
#include <memory>

std::string MemberVerdict::Describe() const {
    switch (fault) {
    case MemberFault::None:
        return std::string();
    case MemberFault::NotBestCompression:
        return "the data is not a best-compression zlib stream (it must begin 78 DA)";
    case MemberFault::Missing:
        return "the data is missing";
    case MemberFault::Damaged:
        return "the data is damaged: " + detail;
    case MemberFault::CutShort:
        return "the data is cut short";
    }
    return std::string();
}

MemberVerdict ExpandMember(const ByteSource& data, const ByteSink& sink) {
    MemberVerdict verdict;
    // The signature is read before anything is expanded, so a stream of another kind
    // never reaches the sink.
    std::uint8_t signature[2];
    std::size_t signatureBytes = 0;
    while (signatureBytes < 2) {
        const std::size_t got = data(signature + signatureBytes, 2 - signatureBytes);
        if (got == 0) break;
        signatureBytes += got;
    }
    if (signatureBytes < 2) {
        verdict.fault = MemberFault::Missing;
        return verdict;
    }
    if (signature[0] != 0x78 || signature[1] != 0xDA) {
        verdict.fault = MemberFault::NotBestCompression;
        return verdict;
    }

    bool signatureGiven = false;
    Inflater expander([&](void* buffer, std::size_t capacity) -> std::size_t {
        if (signatureGiven) return data(buffer, capacity);
        signatureGiven = true;
        std::memcpy(buffer, signature, std::min<std::size_t>(capacity, 2));
        return 2;
    });
    // Large blocks spare zlib copying every byte into its window; left unfilled, since
    // one is made for every member.
    constexpr std::size_t BlockSize = 256 * 1024;
    const std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[BlockSize]);
    try {
        for (;;) {
            const std::size_t produced = expander.Produce(out.get(), BlockSize);
            if (produced == 0) break;
            sink(out.get(), produced);
            verdict.expandedSize += produced;
        }
    } catch (const Exception& error) {
        // A failing sink is the caller's to report; only zlib's complaints judge the data.
        if (expander.Failed()) {
            verdict.fault = MemberFault::Damaged;
            verdict.detail = error.Message();
            return verdict;
        }
        throw;
    }
    if (!expander.StreamEnded()) verdict.fault = MemberFault::CutShort;
    return verdict;
}
