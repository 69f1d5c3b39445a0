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
// A sound level-9 stream (78 DA) of count zero bytes, made without deflating them all:
// the blocks of 1 MiB of zeros, deflated once and flushed to a byte boundary, repeated,
// then a final empty block and the Adler-32. Some 1 KiB per MiB, so a stream past the
// largest member costs about 2 MB and a moment.
std::string ZlibStreamOfZeros(std::uint64_t count);
// The bytes a zlib stream expands to; raises when the stream is not complete.
std::string ZlibExpand(const std::string& stream);
// Incompressible bytes whose level-9 stream is exactly streamSize bytes long.
std::string BytesWithStreamSize(std::size_t streamSize, unsigned seed);
