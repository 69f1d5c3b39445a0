#pragma once

#include <array>
#include <cstdint>

// The 17-byte header in front of every archive member. All integers are 32-bit
// little-endian; the reader takes the counts and lengths as unsigned.
struct KIVHeader {
    char Magic[3] = {'K', 'I', 'V'};
    std::uint8_t FormatVersion = 1;
    std::uint8_t Reserved = 0;
    std::uint32_t MemberCount = 0;
    std::uint32_t DataSize = 0;
    std::uint32_t NameLength = 0;
};

constexpr std::size_t KIVHeaderSize = 17;
using KIVHeaderBytes = std::array<std::uint8_t, KIVHeaderSize>;

KIVHeaderBytes EncodeKIVHeader(const KIVHeader& header);
KIVHeader DecodeKIVHeader(const KIVHeaderBytes& bytes);
