#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class FileStream;

// Where a decompressor takes its input from: fills up to capacity bytes, 0 at the end.
using ByteSource = std::function<std::size_t(void* buffer, std::size_t capacity)>;

// A zlib compressor whose output goes to a file while it is produced: level 9,
// deflate, 15-bit window, memory level 8, default strategy, so every stream begins
// 78 DA. Released on every path by its destructor.
class Deflater {
public:
    explicit Deflater(FileStream& output);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Feed(const std::uint8_t* data, std::size_t size);
    // Writes all pending output and the Adler-32 trailer.
    void Finish();
    std::uint64_t Consumed() const { return stream_.total_in; }

private:
    void Drain(int flush);

    z_stream stream_{};
    FileStream& output_;
    std::vector<std::uint8_t> buffer_;
};

// A zlib decompressor that pulls its input from a source as it needs it.
class Inflater {
public:
    explicit Inflater(ByteSource input);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills out with up to capacity expanded bytes; fewer only when the stream ended
    // or the input ran out. Invalid data raises Exception.
    std::size_t Produce(std::uint8_t* out, std::size_t capacity);
    bool StreamEnded() const { return ended_; }

private:
    z_stream stream_{};
    ByteSource input_;
    bool ended_ = false;
    bool exhausted_ = false;
    std::vector<std::uint8_t> buffer_;
};
