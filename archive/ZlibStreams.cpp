/*
 * Wraps zlib in push and pull objects. Deflater takes bytes through Feed, passes each filled
 * output buffer to its sink, and Finish flushes the rest with the trailer. Inflater reads more
 * input into its own buffer only once zlib has used up the last chunk, and fills the caller's
 * buffer through Produce. Restart reuses the allocated state for the next stream.
 */
#include "archive/ZlibStreams.h"

#include "platform/Exception.h"

#include <new>

namespace {
constexpr std::size_t BufferSize = 64 * 1024;

// A memory failure becomes std::bad_alloc; any other code raises Exception with zlib's message, or
// a generic one when zlib set none.
void RaiseZlibError(int code, const z_stream& stream) {
    if (code == Z_MEM_ERROR) throw std::bad_alloc();
    throw Exception(stream.msg ? stream.msg : "Invalid compressed data");
}
}  // namespace

Deflater::Deflater(ByteSink output) : output_(std::move(output)), buffer_(BufferSize) {
    const int code = deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) RaiseZlibError(code, stream_);
}

Deflater::~Deflater() { deflateEnd(&stream_); }

void Deflater::Restart(ByteSink output) {
    const int code = deflateReset(&stream_);
    if (code != Z_OK) RaiseZlibError(code, stream_);
    output_ = std::move(output);
}

void Deflater::Feed(const std::uint8_t* data, std::size_t size) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    Drain(Z_NO_FLUSH);
}

void Deflater::Finish() {
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    Drain(Z_FINISH);
}

// This repeats while deflate fills the whole buffer, since more output may be pending. Under
// Z_FINISH it also repeats until Z_STREAM_END, so the trailer is written. The sink can receive 0
// bytes.
void Deflater::Drain(int flush) {
    int code;
    do {
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<uInt>(buffer_.size());
        code = deflate(&stream_, flush);
        if (code == Z_STREAM_ERROR) RaiseZlibError(code, stream_);
        output_(buffer_.data(), buffer_.size() - stream_.avail_out);
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
}

Inflater::Inflater(ByteSource input) : input_(std::move(input)), buffer_(new std::uint8_t[BufferSize]) {
    const int code = inflateInit(&stream_);
    if (code != Z_OK) RaiseZlibError(code, stream_);
}

Inflater::~Inflater() { inflateEnd(&stream_); }

void Inflater::Restart(ByteSource input) {
    const int code = inflateReset(&stream_);
    if (code != Z_OK) RaiseZlibError(code, stream_);
    input_ = std::move(input);
    stream_.avail_in = 0;
    ended_ = failed_ = exhausted_ = false;
}

std::size_t Inflater::Produce(std::uint8_t* out, std::size_t capacity) {
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(capacity);
    while (stream_.avail_out > 0 && !ended_) {
        if (stream_.avail_in == 0) {
            // Once the source has returned 0, it is not asked again.
            if (exhausted_) break;
            const std::size_t got = input_(buffer_.get(), BufferSize);
            if (got == 0) {
                exhausted_ = true;
                break;
            }
            stream_.next_in = buffer_.get();
            stream_.avail_in = static_cast<uInt>(got);
        }
        // Z_BUF_ERROR only means no progress was possible with the current buffers, so it is not
        // treated as a failure.
        const int code = inflate(&stream_, Z_NO_FLUSH);
        if (code == Z_STREAM_END) {
            ended_ = true;
        } else if (code != Z_OK && code != Z_BUF_ERROR) {
            failed_ = true;
            // No dictionary is ever set here, so a stream asking for one counts as invalid data.
            RaiseZlibError(code == Z_NEED_DICT ? Z_DATA_ERROR : code, stream_);
        }
    }
    // For example, with capacity 100 and 30 bytes left unfilled, this returns 70.
    return capacity - stream_.avail_out;
}
