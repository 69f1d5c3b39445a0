/*
 * Compresses a file into a zlib stream and expands such a stream back into a file. CompressFile
 * and DecompressFile report failure only as false. Their shared WriteFromFile turns Exception and
 * std::bad_alloc into false and removes the destination unless the routine finishes. Compression
 * feeds 4096-byte chunks to a Deflater. Expansion hands the stream to ExpandMember and keeps the
 * output only for a sound verdict.
 */
#include "archive/MemberCompression.h"

#include "archive/MemberExpansion.h"
#include "archive/ZlibStreams.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/ProgressBar.h"
#include "platform/RemovedUnlessKept.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>

bool IsCompressedFile(const std::string& path) {
    if (!FileExists(path)) return false;
    try {
        FileStream file(path, FileStream::Mode::OpenRead);
        unsigned char signature[2];
        // A file of fewer than two bytes counts as not compressed, and an open or read that raises
        // Exception also gives false.
        return file.Read(signature, 2) == 2 && signature[0] == 0x78 && signature[1] == 0xDA;
    } catch (const Exception&) {
        return false;
    }
}

void CompressStream(FileStream& input, ProgressBar& bar, const ByteSink& output) {
    Deflater compressor(output);
    CompressStream(input, bar, output, compressor);
}

void CompressStream(FileStream& input, ProgressBar& bar, const ByteSink& output, Deflater& compressor) {
    compressor.Restart(output);
    bar.SetPosition(0);
    bar.Update();
    const std::uint64_t size = input.Size();
    // This check keeps the size within int, so SetMax below takes it whole; 0x7FFFFFFF bytes is
    // the largest size accepted.
    if (size > MaxMemberSize) throw Exception("File too large");
    bar.SetMax(static_cast<int>(size));

    std::uint8_t chunk[MemberChunkSize];
    std::uint64_t done = 0;
    // An empty file still passes once through the loop with a length of 0, so the compressor is
    // restarted, fed and finished like any other. With done tracking the reads, a 10000-byte file
    // is read as 4096, 4096 and 1808.
    do {
        const std::uint64_t remaining = size - compressor.Consumed();
        const std::size_t length = remaining >= MemberChunkSize ? MemberChunkSize : static_cast<std::size_t>(remaining);
        input.ReadExact(chunk, length);
        compressor.Feed(chunk, length);
        done += length;
        bar.SetPosition(static_cast<int>(done));
        bar.Update();
    } while (done != size);

    bar.SetPosition(bar.Max());
    bar.Update();
    compressor.Finish();
}

namespace {

// Writes a new destination from the source by the routine given; a destination left
// unfinished (the routine refused it, or anything failed) is removed again.
bool WriteFromFile(const std::string& source, const std::string& destination,
                   const std::function<bool(FileStream& input, FileStream& output)>& write) {
    RemovedUnlessKept partial;
    try {
        FileStream input(source, FileStream::Mode::OpenRead);
        FileStream output(destination, FileStream::Mode::Create);
        // Watch comes only after both opens succeed, so a failed Create leaves nothing marked for
        // removal.
        partial.Watch(destination);
        if (!write(input, output)) return false;
        // Both streams are closed before Keep, so a close that raises is caught below and the
        // destination is still removed.
        input.Close();
        output.Close();
        partial.Keep();
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool CompressFile(const std::string& source, const std::string& destination, ProgressBar* bar) {
    if (source.empty() || destination.empty() || !bar) return false;
    if (!FileExists(source)) return false;
    return WriteFromFile(source, destination, [bar](FileStream& input, FileStream& output) {
        CompressStream(input, *bar, [&output](const std::uint8_t* data, std::size_t size) { output.Write(data, size); });
        return true;
    });
}

bool DecompressFile(const std::string& source, const std::string& destination, ProgressBar* bar) {
    if (!IsCompressedFile(source)) return false;
    if (source == "0" || destination == "0" || !bar) return false;
    if (!FileExists(source)) return false;
    return WriteFromFile(source, destination, [bar](FileStream& input, FileStream& output) {
        bar->SetPosition(0);
        // The max is the compressed size capped to int, while the position grows by expanded
        // bytes.
        bar->SetMax(static_cast<int>(std::min<std::uint64_t>(input.Size(), std::numeric_limits<int>::max())));
        const MemberVerdict verdict = ExpandMember(
            [&input](void* buffer, std::size_t capacity) { return input.Read(buffer, capacity); },
            [&](const std::uint8_t* data, std::size_t size) {
                output.Write(data, size);
                AdvanceByChunks(*bar, size);
            });
        // A damaged or cut member would restore a truncated file over a good one.
        if (!verdict.Sound()) return false;
        bar->SetPosition(0);
        return true;
    });
}

void AdvanceByChunks(ProgressBar& bar, std::size_t expanded) {
    // The bar moves once per 4096-byte chunk, as it would expanding chunk by chunk.
    for (std::size_t reported = 0; reported < expanded; reported += MemberChunkSize) {
        const std::size_t chunk = std::min<std::size_t>(MemberChunkSize, expanded - reported);
        bar.SetPosition(bar.Position() + static_cast<int>(chunk));
        bar.Update();
    }
}
