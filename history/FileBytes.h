#pragma once

#include "history/DatabaseBytes.h"
#include "platform/FileStream.h"

#include <string>

// A database file on disk, read where it is asked for: an export holds no more of it than
// one record at a time. Opened without sharing, as every file here is, so the messenger
// cannot change it under the reader. Raises FileError when it cannot be opened.
class FileBytes final : public DatabaseBytes {
public:
    explicit FileBytes(const std::string& path);
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

private:
    mutable FileStream file_;
    std::uint64_t size_;
};
