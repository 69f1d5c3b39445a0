#pragma once

#include <cstddef>
#include <cstdint>

// What a reader that goes through a file in order needs of it: a FileStream, or bytes in
// memory that stand in for a file where making one costs more than reading it (the fuzzer).
class InputStream {
public:
    // Reads up to count bytes; fewer only at the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Moves the position forward; it may pass the end.
    virtual void Skip(std::uint64_t count) = 0;
    virtual std::uint64_t Size() const = 0;
    virtual std::uint64_t Position() const = 0;

protected:
    ~InputStream() = default;
};
