/*
 * Converts a member header to and from its fixed 17-byte form. The form holds three magic bytes,
 * then the version and reserved bytes, then member count, data size and name length as
 * little-endian 32-bit values at offsets 5, 9 and 13. Decoding copies the magic and version as
 * stored.
 */
#include "archive/KIVHeader.h"

namespace {

void PutUInt32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetUInt32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    // Reading from the highest byte down leaves at[0] lowest, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

}  // namespace

KIVHeaderBytes EncodeKIVHeader(const KIVHeader& header) {
    KIVHeaderBytes bytes{};
    for (int i = 0; i < 3; ++i) bytes[i] = static_cast<std::uint8_t>(header.Magic[i]);
    bytes[3] = header.FormatVersion;
    bytes[4] = header.Reserved;
    PutUInt32(&bytes[5], header.MemberCount);
    PutUInt32(&bytes[9], header.DataSize);
    PutUInt32(&bytes[13], header.NameLength);
    return bytes;
}

KIVHeader DecodeKIVHeader(const KIVHeaderBytes& bytes) {
    KIVHeader header;
    for (int i = 0; i < 3; ++i) header.Magic[i] = static_cast<char>(bytes[i]);
    header.FormatVersion = bytes[3];
    header.Reserved = bytes[4];
    header.MemberCount = GetUInt32(&bytes[5]);
    header.DataSize = GetUInt32(&bytes[9]);
    header.NameLength = GetUInt32(&bytes[13]);
    return header;
}
