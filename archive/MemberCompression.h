#pragma once

#include <string>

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

constexpr unsigned MemberChunkSize = 4096;
