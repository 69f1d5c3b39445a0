/*
 * Reads bytes from the caller's buffer through the InputStream calls. It keeps a 64-bit position
 * that Skip may push past the end.
 */
#include "platform/MemoryInput.h"

#include <algorithm>
#include <cstring>

MemoryInput::MemoryInput(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

std::size_t MemoryInput::Read(void* buffer, std::size_t count) {
    if (position_ >= size_) return 0;
    // The minimum is taken over 64 bits: with size 10, position 8 and count 5, it reads 2.
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    if (got > 0) std::memcpy(buffer, data_ + position_, got);
    position_ += got;
    return got;
}

void MemoryInput::Skip(std::uint64_t count) { position_ += count; }
