#pragma once

#include "history/DatabaseBytes.h"
#include "platform/FileStream.h"

#include <string>

// A database file on disk, read where it is asked for: an export holds no more of it than
// a few kilobytes at a time. The reader asks for a record's fields one after another, so
// each read fills a window of the bytes that follow, and the next fields come from memory.
// Opened without sharing, as every file here is, so the messenger cannot change it under
// the reader. Raises FileError when it cannot be opened.
class FileBytes final : public DatabaseBytes {
public:
    explicit FileBytes(const std::string& path);
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

private:
    static constexpr std::size_t WindowSize = 8192;

    mutable FileStream file_;
    std::uint64_t size_;
    mutable std::string window_;
    mutable std::uint64_t windowStart_ = 0;
};
