#include "archive/MemberExpansion.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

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
    case MemberFault::TooLarge:
        return "the data expands to more than the " + std::to_string(expandedSize) + " bytes a member can hold";
    }
    return std::string();
}

namespace {

// Large blocks spare zlib copying every byte into its window; left unfilled, since zlib
// overwrites what it hands out.
constexpr std::size_t BlockSize = 256 * 1024;

}  // namespace

MemberExpander::MemberExpander(std::uint64_t largestSize)
    : largestSize_(largestSize), inflater_(ByteSource()), block_(new std::uint8_t[BlockSize]) {}

MemberVerdict MemberExpander::Expand(const ByteSource& data, const ByteSink& sink) {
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
    inflater_.Restart([&](void* buffer, std::size_t capacity) -> std::size_t {
        if (signatureGiven) return data(buffer, capacity);
        signatureGiven = true;
        std::memcpy(buffer, signature, std::min<std::size_t>(capacity, 2));
        return 2;
    });
    try {
        for (;;) {
            // One byte more than may still come tells a member that fills the largest
            // size from one that passes it, without expanding further.
            const std::uint64_t allowed = largestSize_ - verdict.expandedSize;
            const std::size_t wanted = allowed < BlockSize ? static_cast<std::size_t>(allowed) + 1 : BlockSize;
            const std::size_t produced = inflater_.Produce(block_.get(), wanted);
            if (produced == 0) break;
            if (produced > allowed) {
                if (allowed > 0) sink(block_.get(), static_cast<std::size_t>(allowed));
                verdict.expandedSize = largestSize_;
                verdict.fault = MemberFault::TooLarge;
                return verdict;
            }
            sink(block_.get(), produced);
            verdict.expandedSize += produced;
        }
    } catch (const Exception& error) {
        // A failing sink is the caller's to report; only zlib's complaints judge the data.
        if (inflater_.Failed()) {
            verdict.fault = MemberFault::Damaged;
            verdict.detail = error.Message();
            return verdict;
        }
        throw;
    }
    if (!inflater_.StreamEnded()) verdict.fault = MemberFault::CutShort;
    return verdict;
}

MemberVerdict ExpandMember(const ByteSource& data, const ByteSink& sink) { return MemberExpander().Expand(data, sink); }
