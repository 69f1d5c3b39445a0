/*
 * Builds archive framing and zlib streams in memory for tests. Member frames are laid out byte by
 * byte from caller-given header fields, so the fields may contradict the name and data. Streams
 * come from zlib at a chosen level. A stream of many zeros is instead spliced from repeated raw
 * deflate blocks, with its Adler-32 combined piece by piece.
 */
#include "ArchiveBytes.h"

#include "WorkFolder.h"
#include "ZlibExpansion.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
// Little-endian, low byte first: 0x01020304 gives 04 03 02 01.
void PutUInt32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Raw deflate blocks of the bytes, not final, ending on a byte boundary (Z_FULL_FLUSH)
// and referring to nothing before them: they may follow any such blocks.
std::string FlushedDeflateBlocks(const std::vector<unsigned char>& bytes) {
    z_stream stream{};
    // Window bits of -15 give raw deflate with no zlib header or trailer, so the blocks can be
    // spliced after a hand-written header.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // The extra 16 bytes leave room for the empty block that the full flush appends beyond the
    // bound.
    std::string out(deflateBound(&stream, bytes.size()) + 16, '\0');
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FULL_FLUSH);
    // All input must be consumed with output space to spare; a full buffer could mean deflate
    // still held pending output.
    const bool complete = code == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (!complete) throw std::runtime_error("deflate");
    return out;
}
}  // namespace

// The layout is "KIV", bytes 1 and 0, three 32-bit fields, the name, two zeros, the data and two
// zeros. Name "a" with data "xy" gives 24 bytes.
std::string MemberFrame(std::uint32_t count, std::uint32_t dataSize, std::uint32_t nameLength,
                        const std::string& name, const std::string& data) {
    std::string out = "KIV";
    out.push_back(1);
    out.push_back(0);
    PutUInt32(out, count);
    PutUInt32(out, dataSize);
    PutUInt32(out, nameLength);
    out += name;
    out.append(2, '\0');
    out += data;
    out.append(2, '\0');
    return out;
}

std::string BuildArchiveBytes(const std::vector<MemberBytes>& members, long long count) {
    // A count that is not negative is cast to 32 bits as given, so every frame may claim a count
    // other than the real one.
    const auto n = static_cast<std::uint32_t>(count < 0 ? static_cast<long long>(members.size()) : count);
    std::string out;
    for (const MemberBytes& member : members)
        out += MemberFrame(n, static_cast<std::uint32_t>(member.data.size()), static_cast<std::uint32_t>(member.name.size()),
                           member.name, member.data);
    return out;
}

std::string ZlibStream(const std::string& bytes, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // The single Z_FINISH call must end the stream in the bound-sized buffer, or this throws.
    if (code != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

std::string ZlibStreamOfZeros(std::uint64_t count) {
    constexpr std::size_t Piece = 1 << 20;
    const std::vector<unsigned char> zeros(Piece);
    const std::string wholePiece = FlushedDeflateBlocks(zeros);
    // Checksummed once; 1 is the Adler-32 start value.
    const uLong pieceChecksum = adler32(1, zeros.data(), Piece);
    std::string out("\x78\xDA", 2);
    uLong checksum = adler32(0, nullptr, 0);
    for (std::uint64_t left = count; left > 0;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, Piece));
        if (size == Piece) {
            out += wholePiece;
            // Combining with the piece's length joins the checksums without rescanning. For 2.5
            // MiB, two whole pieces are followed by a 0.5 MiB piece.
            checksum = adler32_combine(checksum, pieceChecksum, Piece);
        } else {
            out += FlushedDeflateBlocks(std::vector<unsigned char>(size));
            checksum = adler32_combine(checksum, adler32(1, zeros.data(), static_cast<uInt>(size)), static_cast<z_off_t>(size));
        }
        left -= size;
    }
    // A final block of fixed codes holding only its end code.
    out += std::string("\x03\x00", 2);
    // The Adler-32 goes high byte first. When count is 0 the loop never runs, and the checksum
    // stays 1.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((checksum >> shift) & 0xFF));
    return out;
}

std::string ZlibExpand(const std::string& stream) {
    std::string out;
    if (!ExpandZlibStream(stream, out)) throw std::runtime_error("incomplete zlib stream");
    return out;
}

std::string BytesWithStreamSize(std::size_t streamSize, unsigned seed) {
    // Tries input lengths from 64 below the target up to one below it, because incompressible
    // input grows slightly when deflated. It returns the first whose stream matches and throws if
    // none does.
    for (std::size_t n = streamSize > 64 ? streamSize - 64 : 0; n < streamSize; ++n) {
        std::string bytes = MakeBytes(n, seed, false);
        if (ZlibStream(bytes).size() == streamSize) return bytes;
    }
    throw std::runtime_error("no input gives a stream of that size");
}
