#pragma once

#include "archive/ZlibStreams.h"

#include <cstdint>
#include <string>

class FileStream;
class ProgressBar;

// One file in, one zlib stream out, and back. Each routine opens its own files without
// sharing, reports progress on the bar per 4096-byte chunk, shows nothing and reports
// failure only through its result.
bool CompressFile(const std::string& source, const std::string& destination, ProgressBar* bar);
// True only when the whole stream was expanded; otherwise the partial destination is
// removed, so no cut or damaged member can pass for a good file.
bool DecompressFile(const std::string& source, const std::string& destination, ProgressBar* bar);
// True when the file exists and begins with the bytes 78 DA.
bool IsCompressedFile(const std::string& path);

// Compresses an open file to the sink, driving the bar as CompressFile does. Raises
// Exception for a file larger than a member can be, and whatever the file or sink raise.
void CompressStream(FileStream& input, ProgressBar& bar, const ByteSink& output);
// The same with a compressor that is restarted for the file, to be used again afterwards.
void CompressStream(FileStream& input, ProgressBar& bar, const ByteSink& output, Deflater& compressor);
// Moves the bar on by expanded bytes, one step per 4096-byte chunk.
void AdvanceByChunks(ProgressBar& bar, std::size_t expanded);

constexpr unsigned MemberChunkSize = 4096;
// Sizes in the archive are 32-bit signed: a file of 2 GiB or more cannot be a member.
constexpr std::uint64_t MaxMemberSize = 0x7FFFFFFF;
