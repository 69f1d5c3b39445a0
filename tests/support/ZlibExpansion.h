#pragma once

#include <cstddef>
#include <string>

// How a zlib stream's expansion ended.
enum class ZlibEnd { Complete, CutShort, Damaged, PastMost };

// Appends what a zlib stream expands to, read to its end, to invalid data, to the end of
// the bytes, or to the first byte past most (PastMost: most + 1 bytes appended). Written
// apart from the program's own expansion, so that checks made with it do not share that
// code's faults.
ZlibEnd ExpandZlibStreamUpTo(const std::string& stream, std::size_t most, std::string& expanded);
// The whole expansion; false when the stream is not complete and sound.
bool ExpandZlibStream(const std::string& stream, std::string& expanded);
