#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds archive bytes in memory, framing and all, so tests and the fuzzer's seed
// corpus can describe any archive (sound or not) without binary fixtures.
struct MemberBytes {
    std::string name;
    std::string data;
};

// Every header carries count (the number of members when count is negative).
std::string BuildArchiveBytes(const std::vector<MemberBytes>& members, long long count = -1);
// One member's header, name, separators and data with the given header fields.
std::string MemberFrame(std::uint32_t count, std::uint32_t dataSize, std::uint32_t nameLength,
                        const std::string& name, const std::string& data);
// A zlib stream of the bytes at the level (9 gives 78 DA, 6 gives 78 9C).
std::string ZlibStream(const std::string& bytes, int level = 9);
// The bytes a zlib stream expands to; raises when the stream is not complete.
std::string ZlibExpand(const std::string& stream);
// Incompressible bytes whose level-9 stream is exactly streamSize bytes long.
std::string BytesWithStreamSize(std::size_t streamSize, unsigned seed);
