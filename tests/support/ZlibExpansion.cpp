/*
 * Inflates through a 16 KB buffer while counting down the room left of most, asking each round for
 * at most room + 1 bytes so an overrun shows as one extra byte.
 */
#include "ZlibExpansion.h"

#include <zlib.h>

#include <limits>

ZlibEnd ExpandZlibStreamUpTo(const std::string& stream, std::size_t most, std::string& expanded) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return ZlibEnd::Damaged;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    char buffer[16384];
    std::size_t room = most;
    int code;
    do {
        // No more than one byte past most comes out.
        const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = static_cast<uInt>(want);
        code = inflate(&z, Z_NO_FLUSH);
        // With most = 10, want is 11; if all 11 come out, got 11 exceeds room 10 and PastMost
        // returns with 11 appended.
        const std::size_t got = want - z.avail_out;
        expanded.append(buffer, got);
        if (got > room) {
            inflateEnd(&z);
            return ZlibEnd::PastMost;
        }
        room -= got;
    } while (code == Z_OK);
    inflateEnd(&z);
    if (code == Z_STREAM_END) return ZlibEnd::Complete;
    // No progress with room left: the bytes ran out before the stream did.
    return code == Z_BUF_ERROR ? ZlibEnd::CutShort : ZlibEnd::Damaged;
}

bool ExpandZlibStream(const std::string& stream, std::string& expanded) {
    // A limit of the largest size_t leaves room that no stream reaches, so only the stream's own
    // end counts.
    return ExpandZlibStreamUpTo(stream, std::numeric_limits<std::size_t>::max(), expanded) == ZlibEnd::Complete;
}
