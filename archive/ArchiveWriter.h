#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CancelRequest;
class ProgressBar;

// One member ready to be written: its compressed bytes in memory, or in a file.
struct StagedMember {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // Set when the bytes are in this file instead.
    std::string file;
    std::uint32_t size = 0;
};

// The read-back expands members in batches of up to this many compressed bytes, read
// into memory and shared out to the threads: a chat file is far smaller, a contact
// database fits, and the memory stays bounded whatever the archive holds.
constexpr std::size_t ReadBackBatchBytes = 8u << 20;

// Writes the members as an archive into a new, uniquely named file in the output's
// folder, flushes it to the disk, reads it back (every member walked and expanded on up
// to `threads` threads, its Adler-32 checked) and only then moves it over the output name
// in one step. On any failure the new file is removed, the output is as it was, and
// FileError or Exception is raised with the cause. The bar shows the copying as
// 10240-byte reads, and which member is being written. A request to stop, asked before
// each member is written and read back and once more before the swap, raises
// WorkCancelled, the output as it was.
void WriteArchiveOver(const std::vector<StagedMember>& members, const std::string& output, ProgressBar* bar,
                      unsigned threads, CancelRequest* cancel = nullptr);
