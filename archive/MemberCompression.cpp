#include "archive/MemberCompression.h"

#include "archive/MemberExpansion.h"
#include "archive/ZlibStreams.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/ProgressBar.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// Removes a destination this routine created unless the work was finished.
class PartialFileGuard {
public:
    explicit PartialFileGuard(std::string path) : path_(std::move(path)) {}
    ~PartialFileGuard() {
        if (armed_) RemoveFile(path_);
    }
    PartialFileGuard(const PartialFileGuard&) = delete;
    PartialFileGuard& operator=(const PartialFileGuard&) = delete;
    void Arm() { armed_ = true; }
    void Disarm() { armed_ = false; }

private:
    std::string path_;
    bool armed_ = false;
};

}  // namespace

bool IsCompressedFile(const std::string& path) {
    if (!FileExists(path)) return false;
    try {
        FileStream file(path, FileStream::Mode::OpenRead);
        unsigned char signature[2];
        return file.Read(signature, 2) == 2 && signature[0] == 0x78 && signature[1] == 0xDA;
    } catch (const Exception&) {
        return false;
    }
}

void CompressStream(FileStream& input, ProgressBar& bar, const ByteSink& output) {
    Deflater compressor(output);
    bar.SetPosition(0);
    bar.Update();
    const std::uint64_t size = input.Size();
    if (size > MaxMemberSize) throw Exception("File too large");
    bar.SetMax(static_cast<int>(size));

    std::uint8_t chunk[MemberChunkSize];
    std::uint64_t done = 0;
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

bool CompressFile(const std::string& source, const std::string& destination, ProgressBar* bar) {
    if (source.empty() || destination.empty() || !bar) return false;
    if (!FileExists(source)) return false;
    PartialFileGuard partial(destination);
    try {
        FileStream input(source, FileStream::Mode::OpenRead);
        FileStream output(destination, FileStream::Mode::Create);
        partial.Arm();
        CompressStream(input, *bar, [&output](const std::uint8_t* data, std::size_t size) { output.Write(data, size); });
        input.Close();
        output.Close();
        partial.Disarm();
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool DecompressFile(const std::string& source, const std::string& destination, ProgressBar* bar) {
    if (!IsCompressedFile(source)) return false;
    if (source == "0" || destination == "0" || !bar) return false;
    if (!FileExists(source)) return false;
    PartialFileGuard partial(destination);
    try {
        FileStream input(source, FileStream::Mode::OpenRead);
        FileStream output(destination, FileStream::Mode::Create);
        partial.Arm();
        bar->SetPosition(0);
        bar->SetMax(static_cast<int>(std::min<std::uint64_t>(input.Size(), std::numeric_limits<int>::max())));
        const MemberVerdict verdict = ExpandMember(
            [&input](void* buffer, std::size_t capacity) { return input.Read(buffer, capacity); },
            [&](const std::uint8_t* data, std::size_t size) {
                output.Write(data, size);
                AdvanceByChunks(*bar, size);
            });
        // A damaged or cut member would restore a truncated file over a good one.
        if (!verdict.Sound()) return false;
        input.Close();
        output.Close();
        bar->SetPosition(0);
        partial.Disarm();
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void AdvanceByChunks(ProgressBar& bar, std::size_t expanded) {
    // The bar moves once per 4096-byte chunk, as it would expanding chunk by chunk.
    for (std::size_t reported = 0; reported < expanded; reported += MemberChunkSize) {
        const std::size_t chunk = std::min<std::size_t>(MemberChunkSize, expanded - reported);
        bar.SetPosition(bar.Position() + static_cast<int>(chunk));
        bar.Update();
    }
}
