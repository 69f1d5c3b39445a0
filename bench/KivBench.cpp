// Packs and extracts a generated 64 MiB set of mixed files and sets the throughput
// beside zlib's own level-9 deflate and inflate of the same bytes in memory; then packs
// eight equal members beside one core's deflate of them.
#include "archive/ArchiveInspection.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/OrderedWork.h"
#include "platform/ClampedProgressBar.h"
#include "platform/TempFiles.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Chat logs, contact databases with repeated records, and some incompressible data.
std::string MakeFile(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size);
    // The seed picks the kind: seeds 0 and 1 modulo 4 give chat lines, 2 gives fixed records and 3
    // gives random bytes; for example, seed 6 gives kind 2.
    const int kind = static_cast<int>(seed % 4);
    static const char* const words[] = {"hello", "ICQ", "are", "you", "there", "uh-oh", "see", "you", "tomorrow", "ok", "lol", "bye"};
    while (bytes.size() < size) {
        if (kind == 0 || kind == 1) {
            bytes += "<" + std::to_string(random() % 100000) + "> ";
            for (int i = 0; i < 8; ++i) bytes += std::string(words[random() % 12]) + ' ';
            bytes += "\r\n";
        } else if (kind == 2) {
            char record[64] = {};
            std::snprintf(record, sizeof record, "UIN%09u|nick%u|", static_cast<unsigned>(random() % 1000000000), static_cast<unsigned>(random() % 1000));
            // All 64 bytes of the buffer are appended, the zero padding included, so every record
            // has the same length and the data repeats closely.
            bytes.append(record, sizeof record);
        } else {
            for (int i = 0; i < 1024; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
        }
    }
    // The loop overshoots by at most one line, one record or one 1024-byte block; this trims the
    // result to the exact size.
    bytes.resize(size);
    return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    FileStream file(path, FileStream::Mode::Create);
    file.Write(bytes.data(), bytes.size());
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Deflate(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized by deflateBound, which is enough for the whole stream, so a single
    // deflate call with Z_FINISH needs no output loop.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // The cast to uInt holds for these inputs, which are at most 4 MiB each.
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // total_out is the compressed length, and the buffer is cut down to it.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Expands into the caller's buffer, which is reused for every stream; the caller keeps only the
// elapsed time, not the expanded bytes.
void Inflate(const std::string& stream, std::string& out) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
}

double PackSeconds(const std::vector<std::string>& files, const std::string& archive) {
    ClampedProgressBar bar;
    PackReport report;
    PackOptions options;
    options.temporaryDirectory = SystemTempDirectory();
    const auto start = std::chrono::steady_clock::now();
    // The return value of KIVPack is not used; a failed write is read from the report and printed,
    // and the elapsed time is returned in either case.
    KIVPack(&files, archive, &bar, &report, options);
    if (WriteFailed(report)) std::fprintf(stderr, "%s\n", PackFailureText(report.failure, report.existingKept, archive).c_str());
    return Seconds(start);
}

// Deflates each content in turn on the calling thread; when streams is given, the compressed
// streams are kept for the inflate timing.
double DeflateSeconds(const std::vector<std::string>& contents, std::vector<std::string>* streams = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& bytes : contents) {
        std::string stream = Deflate(bytes);
        if (streams) streams->push_back(std::move(stream));
    }
    return Seconds(start);
}

// Eight members of 4 MiB of chat text: with the work spread over the cores, packing them
// takes less time than one core's zlib takes for their bytes.
void PrintEightEqualMembers(const std::string& work) {
    std::vector<std::string> files, contents;
    for (unsigned i = 0; i < 8; ++i) {
        // The seeds 0, 4, 8 ... 28 are all multiples of 4, so every member is kind 0 chat text of
        // 4 MiB.
        contents.push_back(MakeFile(4u << 20, 4 * i));
        files.push_back(work + PathDelimiter + "equal" + std::to_string(i) + ".txt");
        WriteWhole(files.back(), contents.back());
    }
    const std::string archive = work + PathDelimiter + "equal.kiv";
    const double packSeconds = PackSeconds(files, archive);
    const double deflateSeconds = DeflateSeconds(contents);
    // The ratio is pack time over single-core deflate time, so a value below 1 means packing beat
    // one core.
    std::printf("eight equal members of 4 MiB on %u threads: pack %.2f s, one core's zlib %.2f s, ratio %.2f (aim <= 0.75)\n",
                ProcessorCount(), packSeconds, deflateSeconds, packSeconds / deflateSeconds);
    for (const std::string& file : files) RemoveFile(file);
    RemoveFile(archive);
}

}  // namespace

int main() {
    const std::string temp = SystemTempDirectory();
    // A unique temporary file name is reserved and then replaced by a folder of that name, which
    // gives a fresh work folder.
    const std::string work = CreateUniqueTempFile(temp, "KBN");
    RemoveFile(work);
    MakeDirectory(work);
    const std::string source = work + PathDelimiter + "set";
    const std::string extracted = work + PathDelimiter + "out";
    MakeDirectory(source);
    MakeDirectory(extracted);

    const std::size_t total = 64u << 20;
    std::vector<std::string> files, contents;
    std::size_t made = 0;
    for (unsigned i = 0; made < total; ++i) {
        // Sizes repeat in cycles of five: the first file of each cycle is 4 MiB and the others are
        // (i % 5) * 300000 + 1000 bytes, so file 1 is 301000 bytes and file 4 is 1201000 bytes;
        // the last file is cut to whatever is left of the 64 MiB.
        const std::size_t size = std::min<std::size_t>(total - made, (i % 5 == 0) ? 4u << 20 : (i % 5) * 300000 + 1000);
        contents.push_back(MakeFile(size, i));
        files.push_back(source + PathDelimiter + "file" + std::to_string(i) + ".dat");
        WriteWhole(files.back(), contents.back());
        made += size;
    }
    const double megabytes = static_cast<double>(total) / (1 << 20);

    ClampedProgressBar bar;
    const std::string archive = work + PathDelimiter + "bench.kiv";
    const double packSeconds = PackSeconds(files, archive);

    // At most what the packer's read-back costs: every member expanded in memory and its
    // Adler-32 checked, here on one thread.
    auto start = std::chrono::steady_clock::now();
    InspectArchive(archive, true);
    // This time is included in the pack's own time, so below it is shown as a share of the pack
    // time rather than added to it.
    const double readBackSeconds = Seconds(start);

    start = std::chrono::steady_clock::now();
    KIVUnpack(archive, extracted + PathDelimiter, &bar);
    const double unpackSeconds = Seconds(start);

    std::vector<std::string> streams;
    const double deflateSeconds = DeflateSeconds(contents, &streams);

    // 4 MiB is the size of the largest generated file, so each stream expands into this buffer.
    std::string scratch(4u << 20, '\0');
    start = std::chrono::steady_clock::now();
    for (const std::string& stream : streams) Inflate(stream, scratch);
    const double inflateSeconds = Seconds(start);

    std::size_t compressed = 0;
    for (const std::string& stream : streams) compressed += stream.size();
    std::printf("set: %zu files, %.1f MiB, compressed to %.1f MiB\n", files.size(), megabytes, compressed / 1048576.0);
    // Each ratio is zlib's time over this program's time, so higher means closer to zlib's
    // in-memory speed.
    std::printf("pack     %7.1f MiB/s   zlib deflate in memory %7.1f MiB/s   ratio %.2f (aim >= 0.90)\n",
                megabytes / packSeconds, megabytes / deflateSeconds, deflateSeconds / packSeconds);
    std::printf("read back %6.1f MiB/s   %.2f s, %.0f%% of the pack's %.2f s (included in it)\n", megabytes / readBackSeconds,
                readBackSeconds, 100 * readBackSeconds / packSeconds, packSeconds);
    std::printf("extract  %7.1f MiB/s   zlib inflate in memory %7.1f MiB/s   ratio %.2f (aim >= 0.50)\n",
                megabytes / unpackSeconds, megabytes / inflateSeconds, inflateSeconds / unpackSeconds);

    for (const std::string& file : files) RemoveFile(file);
    // Extracted files carry the bare names of the source files, so each one is removed from the
    // output folder by that name.
    for (const std::string& file : files) RemoveFile(extracted + PathDelimiter + ExtractFileName(file));
    RemoveFile(archive);
    // The folders are removed only once they are emptied; the work folder goes last, after the
    // eight-member run, which also writes into it.
    RemoveEmptyDirectory(source);
    RemoveEmptyDirectory(extracted);
    PrintEightEqualMembers(work);
    RemoveEmptyDirectory(work);
    return 0;
}
