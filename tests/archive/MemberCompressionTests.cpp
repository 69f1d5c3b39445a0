/*
 * Tests the compression and expansion of single files and of archive members. CompressFile writes
 * a stream that opens with the bytes 78 DA and reports progress in 4096-byte chunks;
 * DecompressFile refuses other streams and leaves no destination when it fails. MemberExpander
 * judges each member on its own and stops at a largest size. The file tests check the work
 * folder's entries afterwards, so a file left behind by a failed call shows up.
 * RecordingProgressBar keeps each call, so the order of Position, Max and Update can be compared
 * as a list.
 */
#include "archive/MemberCompression.h"
#include "archive/MemberExpansion.h"
#include "platform/FileStream.h"

#include "ArchiveBytes.h"
#include "CurrentDirectoryGuard.h"
#include "RecordingProgressBar.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <filesystem>

namespace {

// The exact output for an empty source, compared byte for byte, so any change in how an empty
// stream is written shows here.
const std::string EmptyStream("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);

TEST(CompressFile, EmptySourceGivesTheEightByteStreamAndAFullBarOfZero) {
    WorkFolder work;
    WriteBytes(work / "empty.txt", "");
    RecordingProgressBar bar;
    ASSERT_TRUE(CompressFile(work / "empty.txt", work / "empty.z", &bar));
    EXPECT_EQ(ReadBytes(work / "empty.z"), EmptyStream);
    // The bar's maximum follows the source size, so an empty source gives a bar whose maximum and
    // position are both zero.
    EXPECT_EQ(bar.Max(), 0);
    // One pass that feeds nothing.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"Position=0", "Update", "Max=0", "Position=0", "Update", "Position=0", "Update"}));

    // The empty stream must also expand, to an empty file, so the empty case round-trips both
    // ways.
    ASSERT_TRUE(DecompressFile(work / "empty.z", work / "empty.out", &bar));
    EXPECT_TRUE(ReadBytes(work / "empty.out").empty());
}

TEST(CompressFile, FeedsChunksOf4096AndReportsEach) {
    const struct {
        std::size_t size;
        std::vector<int> positions;
    } cases[] = {
        {4096, {0, 4096, 4096}},
        {4097, {0, 4096, 4097, 4097}},
        {8192, {0, 4096, 8192, 8192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        WorkFolder work;
        const std::string data = MakeBytes(c.size, 7, true);
        WriteBytes(work / "in.bin", data);
        RecordingProgressBar bar;
        EXPECT_TRUE(CompressFile(work / "in.bin", work / "in.z", &bar));
        // One position per chunk fed, with a reset to 0 before and the size again at the end: 4097
        // bytes give 0, 4096, 4097 and a closing 4097. Exactly 4096 bytes give no second, empty
        // chunk.
        EXPECT_EQ(bar.Positions(), c.positions);
        EXPECT_EQ(bar.Position(), static_cast<int>(c.size));
        const std::string stream = ReadBytes(work / "in.z");
        // The two signature bytes IsCompressedFile looks for.
        EXPECT_EQ(stream.substr(0, 2), "\x78\xDA");

        RecordingProgressBar expandBar;
        EXPECT_TRUE(DecompressFile(work / "in.z", work / "out.bin", &expandBar));
        EXPECT_EQ(ReadBytes(work / "out.bin"), data);
        // Expanded bytes are counted against the compressed size; the bar ends at 0.
        const std::vector<std::string> opening(expandBar.calls.begin(),
                                               expandBar.calls.begin() + std::min<std::size_t>(2, expandBar.calls.size()));
        // Only the first two calls are compared; the min keeps the iterator from passing the end
        // when the bar got fewer than two calls.
        EXPECT_EQ(opening, (std::vector<std::string>{"Position=0", "Max=" + std::to_string(stream.size())}));
        EXPECT_EQ(expandBar.Position(), 0);
    }
}

TEST(CompressFile, RoundTripsTextBinaryAndLargeFiles) {
    WorkFolder work;
    // Sizes 1, 100000 and 300001; the last is many chunks long and not a multiple of 4096, so a
    // final partial chunk is fed.
    const std::string inputs[] = {MakeBytes(1, 1, false), MakeBytes(100000, 2, true), MakeBytes(300001, 3, false)};
    for (const std::string& data : inputs) {
        SCOPED_TRACE(data.size());
        WriteBytes(work / "in", data);
        RecordingProgressBar bar;
        EXPECT_TRUE(CompressFile(work / "in", work / "z", &bar));
        // The same bar serves both directions; only the bytes that come back are checked.
        EXPECT_TRUE(DecompressFile(work / "z", work / "out", &bar));
        EXPECT_EQ(ReadBytes(work / "out"), data);
    }
}

// A compressor used again gives each file the stream a new one gives it.
TEST(CompressStream, ARestartedCompressorGivesTheBytesOfANewOne) {
    WorkFolder work;
    const std::string inputs[] = {MakeBytes(300001, 3, false), MakeBytes(5000, 4, true), MakeBytes(0, 5, true)};
    // Built once and handed to every CompressStream call in turn. Each stream must equal a fresh
    // level-9 stream, so anything the 300001-byte input leaves in the compressor would break the
    // 5000-byte and empty cases.
    Deflater compressor{ByteSink()};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(inputs[i].size());
        const std::string path = work / ("in" + std::to_string(i));
        WriteBytes(path, inputs[i]);
        FileStream input(path, FileStream::Mode::OpenRead);
        RecordingProgressBar bar;
        std::string stream;
        CompressStream(input, bar, [&stream](const std::uint8_t* data, std::size_t size) {
            stream.append(reinterpret_cast<const char*>(data), size);
        }, compressor);
        EXPECT_EQ(stream, ZlibStream(inputs[i], 9));
    }
}

// One expander for member after member judges each as a new one would, whatever the
// member before it left unfinished.
TEST(MemberExpander, JudgesEachMemberOnItsOwn) {
    const std::string sound = ZlibStream(MakeBytes(300000, 8, true));
    const struct {
        const char* what;
        std::string data;
        MemberFault fault;
    } members[] = {
        {"cut short", sound.substr(0, sound.size() / 2), MemberFault::CutShort},
        {"sound", sound, MemberFault::None},
        {"damaged", sound.substr(0, 40) + std::string(200, '\xFF'), MemberFault::Damaged},
        {"sound after damaged", sound, MemberFault::None},
        {"default level", ZlibStream("level six", 6), MemberFault::NotBestCompression},
        {"empty", "", MemberFault::Missing},
        {"sound at the end", ZlibStream("the last"), MemberFault::None},
    };
    // One expander for the whole list, in order; the damaged member is followed by a sound one to
    // show that a fault does not carry over.
    MemberExpander expander;
    for (const auto& member : members) {
        SCOPED_TRACE(member.what);
        std::size_t at = 0;
        std::string expanded;
        const MemberVerdict verdict = expander.Expand(
            [&](void* buffer, std::size_t capacity) {
                // Hands at most capacity bytes, and 0 once the member's data is used up; that 0 is
                // the end of input for the expander.
                const std::size_t count = std::min(capacity, member.data.size() - at);
                std::memcpy(buffer, member.data.data() + at, count);
                at += count;
                return count;
            },
            [&](const std::uint8_t* data, std::size_t size) { expanded.append(reinterpret_cast<const char*>(data), size); });
        EXPECT_EQ(verdict.fault, member.fault);
        if (member.fault == MemberFault::None) {
            // Only sound members are checked against zlib's expansion; the empty member gives
            // Missing and the level-6 one NotBestCompression.
            EXPECT_EQ(expanded, ZlibExpand(member.data));
        }
    }
}

// The archive stores no expanded size: a member is judged while it expands, and one
// that passes the largest size is stopped at its first byte past it. The largest size
// here is a small one, not a multiple of the 1 MiB pieces the zero streams are made of.
TEST(MemberExpander, StopsAtTheFirstBytePastTheLargestSize) {
    // 3 MiB plus 5 bytes, so a stream built from 1 MiB pieces of zeros crosses the limit in the
    // middle of a piece.
    constexpr std::uint64_t Largest = 3 * 1024 * 1024 + 5;
    const std::string largest = ZlibStreamOfZeros(Largest);
    const std::string oneLarger = ZlibStreamOfZeros(Largest + 1);
    std::string wrongCheck = largest;
    // Flips the lowest bit of the last byte, inside the trailer's checksum, leaving the data
    // itself sound.
    wrongCheck.back() = static_cast<char>(wrongCheck.back() ^ 1);
    const std::string fourTimes = ZlibStreamOfZeros(4 * Largest);
    std::string damagedLate = fourTimes;
    damagedLate[fourTimes.size() - 3] = static_cast<char>(damagedLate[fourTimes.size() - 3] ^ 0x55);
    // A thousand times the largest size; the expander must stop long before reading all of it, as
    // mostRead demands.
    const std::string bomb = ZlibStreamOfZeros(1000 * Largest);
    const std::string zeros(Largest, '\0');
    const std::string zerosThenNoise = ZlibStream(zeros + MakeBytes(1 << 20, 9, false));
    const struct {
        const char* what;
        std::string data;
        MemberFault fault;
        std::string handed;  // what the sink gets; damaged data may stop it earlier
        std::size_t mostRead;  // of the data
    } members[] = {
        {"as large as a member may be", largest, MemberFault::None, zeros, largest.size()},
        {"one byte larger", oneLarger, MemberFault::TooLarge, zeros, oneLarger.size()},
        {"a sound member after a stopped one", ZlibStream("after"), MemberFault::None, "after", 100},
        // Only some 3 KB of data make the largest size: one read of the input, not the rest.
        {"a thousand times larger", bomb, MemberFault::TooLarge, zeros, bomb.size() / 10},
        // Incompressible bytes follow the largest size: expanding some 256 KB past it, the
        // size of a block, would read as much more data.
        {"passing it into incompressible bytes", zerosThenNoise, MemberFault::TooLarge, zeros, 128 * 1024},
        {"the largest size, then a wrong Adler-32", wrongCheck, MemberFault::Damaged, zeros, wrongCheck.size()},
        {"cut short after passing it", fourTimes.substr(0, fourTimes.size() / 2), MemberFault::TooLarge, zeros, fourTimes.size()},
        {"damaged after passing it", damagedLate, MemberFault::TooLarge, zeros, fourTimes.size()},
    };
    // The small largest size applies to every member below; the default constructor used above has
    // a larger one.
    MemberExpander expander(Largest);
    for (const auto& member : members) {
        SCOPED_TRACE(member.what);
        std::size_t at = 0;
        std::string expanded;
        const MemberVerdict verdict = expander.Expand(
            [&](void* buffer, std::size_t capacity) {
                const std::size_t count = std::min(capacity, member.data.size() - at);
                std::memcpy(buffer, member.data.data() + at, count);
                at += count;
                return count;
            },
            [&](const std::uint8_t* data, std::size_t size) { expanded.append(reinterpret_cast<const char*>(data), size); });
        EXPECT_EQ(verdict.fault, member.fault);
        // Damaged data may stop the sink before the largest size, so only a prefix of the expected
        // zeros is required.
        if (member.fault == MemberFault::Damaged) {
            EXPECT_EQ(member.handed.compare(0, expanded.size(), expanded), 0) << expanded.size() << " bytes handed";
        } else {
            EXPECT_TRUE(expanded == member.handed) << expanded.size() << " bytes handed";
        }
        // The verdict's size is exactly what the sink got, also when the member was stopped early.
        EXPECT_EQ(verdict.expandedSize, expanded.size());
        // Bounds how much input the expander pulled: the bomb may read at most a tenth of its
        // stream.
        EXPECT_LE(at, member.mostRead);
        if (member.fault == MemberFault::None) {
            EXPECT_TRUE(expanded == ZlibExpand(member.data)) << "the zero stream expands as zlib's own inflate expands it";
        }
        if (member.fault == MemberFault::TooLarge) {
            // The message names the limit in bytes: 3 * 1048576 + 5 = 3145733.
            EXPECT_EQ(verdict.Describe(), "the data expands to more than the 3145733 bytes a member can hold");
        }
    }
}

TEST(CompressFile, RefusesMissingArgumentsAndSources) {
    WorkFolder work;
    WriteBytes(work / "in", "abc");
    RecordingProgressBar bar;
    // Each refusal happens before anything is written: the bar gets no call and the folder keeps
    // only the source and tmp.
    EXPECT_FALSE(CompressFile("", work / "z", &bar));
    EXPECT_FALSE(CompressFile(work / "in", "", &bar));
    EXPECT_FALSE(CompressFile(work / "in", work / "z", nullptr));
    EXPECT_FALSE(CompressFile(work / "missing", work / "z", &bar));
    EXPECT_TRUE(bar.calls.empty());
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"in", "tmp"}));
}

TEST(CompressFile, DestinationZeroIsAnOrdinaryNameButNotForExpansion) {
    WorkFolder work;
    WriteBytes(work / "in", "abc");
    RecordingProgressBar bar;
    // Restores the current directory when the test ends, since the relative names below depend on
    // it.
    CurrentDirectoryGuard currentDirectory;
    std::filesystem::current_path(work.Path());
    EXPECT_TRUE(CompressFile("in", "0", &bar));
    // The file named 0 is a valid stream, as IsCompressedFile confirms below, yet expanding it is
    // refused and no out file appears.
    EXPECT_FALSE(DecompressFile("0", "out", &bar));
    EXPECT_TRUE(IsCompressedFile(work / "0"));
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"0", "in", "tmp"}));
}

TEST(DecompressFile, RefusesWhatIsNotABestCompressionStream) {
    WorkFolder work;
    RecordingProgressBar bar;
    WriteBytes(work / "default.z", ZlibStream("hello hello hello", 6));
    // Asserted so that the refusal below comes from a stream whose signature differs only in its
    // second byte.
    ASSERT_EQ(ReadBytes(work / "default.z").substr(0, 2), "\x78\x9C");
    EXPECT_FALSE(DecompressFile(work / "default.z", work / "out", &bar));
    WriteBytes(work / "good.z", ZlibStream("x"));
    // A destination named 0 is refused for expansion even with a sound source.
    EXPECT_FALSE(DecompressFile(work / "good.z", "0", &bar));
    EXPECT_FALSE(DecompressFile(work / "good.z", work / "out", nullptr));
    // None of the three refusals created a file named out.
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"default.z", "good.z", "tmp"}));
}

TEST(DecompressFile, DamagedStreamsFailAndLeaveNoDestination) {
    const std::string good = ZlibStream(MakeBytes(20000, 5, true));
    std::string corrupt = good;
    // Changes one byte in the middle of the deflate data.
    corrupt[good.size() / 2] = static_cast<char>(corrupt[good.size() / 2] ^ 0x55);
    std::string badChecksum = good;
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
    const std::string cases[] = {
        good.substr(0, good.size() - 3),        // cut short inside the trailer
        good.substr(0, good.size() / 2),        // cut short inside the data
        std::string("\x78\xDA\xFF\xFF\xFF", 5),  // invalid deflate data
        corrupt, badChecksum,
    };
    for (const std::string& stream : cases) {
        WorkFolder work;
        WriteBytes(work / "bad.z", stream);
        // An older file already sits at the destination; the folder check below requires that no
        // file named out is left, not even this one.
        WriteBytes(work / "out", "an older file of the same name");
        RecordingProgressBar bar;
        EXPECT_FALSE(DecompressFile(work / "bad.z", work / "out", &bar));
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"bad.z", "tmp"}));
    }
}

TEST(IsCompressedFile, NeedsTheTwoSignatureBytes) {
    WorkFolder work;
    const struct {
        std::string bytes;
        bool compressed;
    } cases[] = {{"", false}, {"\x78", false}, {"\x78\xDA", true}, {"\x78\x9C", false}, {"\xDA\x78", false}};
    for (const auto& c : cases) {
        WriteBytes(work / "f", c.bytes);
        EXPECT_EQ(IsCompressedFile(work / "f"), c.compressed) << c.bytes.size();
    }
    // A missing path and a folder both give false rather than an error.
    EXPECT_FALSE(IsCompressedFile(work / "missing"));
    EXPECT_FALSE(IsCompressedFile(work.Path()));
}

}  // namespace
