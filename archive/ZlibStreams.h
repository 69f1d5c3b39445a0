#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Where a decompressor takes its input from: fills up to capacity bytes, 0 at the end.
using ByteSource = std::function<std::size_t(void* buffer, std::size_t capacity)>;
// Where produced bytes go; raises when it cannot take them.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// A zlib compressor whose output goes to a sink while it is produced: level 9,
// deflate, 15-bit window, memory level 8, default strategy, so every stream begins
// 78 DA. Released on every path by its destructor.
class Deflater {
public:
    explicit Deflater(ByteSink output);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Starts a new stream to another sink with the same settings and the same memory:
    // setting up a compressor takes some 300 KB, which costs more than compressing a
    // chat file of a few KB. The bytes are those of a new compressor.
    void Restart(ByteSink output);

    void Feed(const std::uint8_t* data, std::size_t size);
    // Writes all pending output and the Adler-32 trailer.
    void Finish();
    std::uint64_t Consumed() const { return stream_.total_in; }

private:
    void Drain(int flush);

    z_stream stream_{};
    ByteSink output_;
    std::vector<std::uint8_t> buffer_;
};

// A zlib decompressor that pulls its input from a source as it needs it.
class Inflater {
public:
    explicit Inflater(ByteSource input);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Starts on a new stream from another source, keeping the memory (see Deflater).
    void Restart(ByteSource input);

    // Fills out with up to capacity expanded bytes; fewer only when the stream ended
    // or the input ran out. Invalid data raises Exception.
    std::size_t Produce(std::uint8_t* out, std::size_t capacity);
    bool StreamEnded() const { return ended_; }
    // True once the data was found invalid (rather than the input failing to be read).
    bool Failed() const { return failed_; }

private:
    z_stream stream_{};
    ByteSource input_;
    bool ended_ = false;
    bool failed_ = false;
    bool exhausted_ = false;
    // Left unfilled: one is made for every member, and zlib overwrites what it reads.
    std::unique_ptr<std::uint8_t[]> buffer_;
};
