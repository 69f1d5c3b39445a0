#include "ZlibExpansion.h"

#include <zlib.h>

bool ExpandZlibStream(const std::string& stream, std::string& expanded) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    char buffer[16384];
    int code;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        code = inflate(&z, Z_NO_FLUSH);
        expanded.append(buffer, sizeof buffer - z.avail_out);
    } while (code == Z_OK);
    inflateEnd(&z);
    return code == Z_STREAM_END;
}
