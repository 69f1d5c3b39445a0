#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Random access to the bytes of one database file: a file on disk, or a member expanded
// from a backup into memory.
class DatabaseBytes {
public:
    virtual ~DatabaseBytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads count bytes at offset; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const = 0;
    // Reads every byte; false when the file could not be read to its end.
    bool ReadWhole(std::string& whole) const;
};

// Bytes held in memory.
class MemoryBytes final : public DatabaseBytes {
public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};
