#pragma once

#include "platform/InputStream.h"

// Bytes in memory read as a FileStream reads a file of them: the position may pass the
// end, and reads there give nothing. The bytes must outlive it.
class MemoryInput final : public InputStream {
public:
    MemoryInput(const void* data, std::size_t size);

    std::size_t Read(void* buffer, std::size_t count) override;
    void Skip(std::uint64_t count) override;
    std::uint64_t Size() const override { return size_; }
    std::uint64_t Position() const override { return position_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t position_ = 0;
};
