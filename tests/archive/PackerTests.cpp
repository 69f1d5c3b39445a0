/*
 * Exercises the packer end to end. KIVPack takes a list of files, stages each as a member, either
 * in memory or through a copy in a private folder under the temporary directory, and replaces any
 * old archive only once the new one is whole. KIVWriteArchive is also tested on its own with
 * staged streams. PackCase bundles a work folder, a recording bar and the report. ParseArchive
 * reads the output back by its framing, so tests can check member names, counts and data. Other
 * tests cover the NameKeepers rule for repeated names, the left-out reasons, stops at every
 * question, thread counts, name codecs and files held open.
 */
#include "archive/MemberName.h"
#include "archive/Packer.h"

#include "archive/ArchiveWriter.h"
#include "archive/MemberNameCodec.h"
#include "archive/MemberStaging.h"
#include "archive/Unpacker.h"
#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "RecordingProgressBar.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/FileNames.h"
#include "platform/TempFiles.h"
#include "platform/FileStream.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
// A one-character string of the platform's delimiter, appended to a folder to form the destination
// text KIVUnpack takes.
const std::string PathSeparator(1, PathDelimiter);

// One member as ParseArchive reads it. count is the member-count field each member carries, so in
// the tests every member of one archive holds the same value.
struct Member {
    std::uint32_t count;
    std::string name;
    std::string data;
};

// Reads a sound archive's members back by its framing.
std::vector<Member> ParseArchive(const std::string& bytes) {
    std::vector<Member> members;
    std::size_t at = 0;
    // memcpy copies four bytes from any offset without an unaligned read, and the field is taken
    // in the host's byte order.
    const auto u32 = [&](std::size_t offset) {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    // A header is 17 bytes: five mark bytes, then the count at 5, the data size at 9 and the name
    // length at 13. The loop ends when fewer than 17 bytes remain.
    while (at + 17 <= bytes.size()) {
        EXPECT_EQ(bytes.substr(at, 5), std::string("KIV\x01\x00", 5));
        const std::uint32_t size = u32(at + 9), nameLength = u32(at + 13);
        // The name starts at offset 17 and is followed by two zero bytes, so the data starts at 19
        // plus the name length.
        Member member{u32(at + 5), bytes.substr(at + 17, nameLength), bytes.substr(at + 19 + nameLength, size)};
        EXPECT_EQ(bytes.substr(at + 17 + nameLength, 2), std::string(2, '\0'));
        EXPECT_EQ(bytes.substr(at + 19 + nameLength + size, 2), std::string(2, '\0'));
        members.push_back(member);
        // Each member takes 21 bytes of framing plus its name and data: a 17-byte header, two zero
        // bytes after the name and two after the data. A 5-byte name with 8 bytes of data comes to
        // 34.
        at += 21 + nameLength + size;
    }
    // Leftover bytes shorter than a header leave at short of the size, and this check fails.
    EXPECT_EQ(at, bytes.size());
    return members;
}

// Packs the files into work/out.kiv with the options; the report is kept.
struct PackCase {
    WorkFolder work;
    RecordingProgressBar bar;
    PackReport report;
    // Initialised from work, which is declared first; members are built in declaration order, so
    // moving this field above work would read an unbuilt folder.
    std::string output = work / "out.kiv";

    // The system's temporary directory as it is now, unless the options name one.
    bool Pack(const std::vector<std::string>& files, PackOptions options = {}) {
        // Resolved at each call, not when the case is built, so the packer sees the temporary
        // directory as it is at the moment of packing.
        if (options.temporaryDirectory.empty()) options.temporaryDirectory = SystemTempDirectory();
        return KIVPack(&files, output, &bar, &report, options);
    }
    // These reread the output file on every call, so they always show the archive now on disk.
    std::vector<Member> Members() const { return ParseArchive(ReadBytes(output)); }
    std::vector<std::string> MemberNames() const {
        std::vector<std::string> names;
        for (const Member& member : Members()) names.push_back(member.name);
        return names;
    }
};

// One file per name, the manifest's name reserved: the rule the packer and the backup set share.
TEST(NameKeepers, TheManifestAndOtherwiseTheLastFileOfANameKeepIt) {
    // keepers[i] is the index of the file that keeps names[i]. The last file of a name wins, so in
    // a,b,a,b,a both a's map to 4 and both b's to 3. A file flagged as the manifest keeps its name
    // even against a later file. An unflagged restore.ini gets no such priority.
    const struct {
        std::vector<std::string> names;
        std::vector<bool> isManifest;
        std::vector<std::size_t> keepers;
    } cases[] = {
        {{"a", "b", "c"}, {}, {0, 1, 2}},
        {{"a", "b", "a", "b", "a"}, {}, {4, 3, 4, 3, 4}},
        {{"restore.ini", "x", "restore.ini"}, {true, false, false}, {0, 1, 0}},
        {{"restore.ini", "restore.ini"}, {false, false}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        EXPECT_EQ(NameKeepers(c.names, c.isManifest), c.keepers);
    }
    // Whether Name and NAME clash depends on how the platform compares file names, so the keeper
    // of index 0 is computed with SameFileName rather than fixed. isManifest is omitted here and
    // takes its default.
    EXPECT_EQ(NameKeepers({"Name", "NAME"}), (std::vector<std::size_t>{SameFileName("Name", "NAME") ? 1u : 0u, 1u}))
        << "names compared as file names are";
}

TEST(KIVPack, WorkedExampleIs34Bytes) {
    PackCase c;
    WriteBytes(c.work / "a.txt", "");
    ASSERT_TRUE(c.Pack({c.work / "a.txt"}));
    // By ParseArchive's framing, the one empty file yields 21 bytes of framing, the 5-byte name
    // a.txt and 8 bytes of data, 34 bytes in all.
    const std::string expected("KIV\x01\x00" "\x01\x00\x00\x00" "\x08\x00\x00\x00" "\x05\x00\x00\x00"
                               "a.txt" "\x00\x00" "\x78\xDA\x03\x00\x00\x00\x00\x01" "\x00\x00", 34);
    EXPECT_EQ(ReadBytes(c.output), expected);
    EXPECT_TRUE(c.report.archiveWritten);
    // A written archive is not a write failure, even though the input file was empty.
    EXPECT_FALSE(WriteFailed(c.report));
}

TEST(KIVPack, ThreeFilesAndTheManifestMakeFourMembers) {
    PackCase c;
    const std::string contents[] = {MakeBytes(5000, 1, true), MakeBytes(70000, 2, false), ""};
    const char* names[] = {"chat one.txt", "Contacts.dat", "empty.idx"};
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(c.work / names[i], contents[i]);
        files.push_back(c.work / names[i]);
    }
    // A file staged in the temporary directory under StagedManifestName is what becomes the member
    // restore.ini.
    WriteBytes(c.work.Temp() + StagedManifestName, "[WARNING]\r\nREM=x\r\n");
    files.push_back(c.work.Temp() + StagedManifestName);
    ASSERT_TRUE(c.Pack(files));

    const std::vector<Member> members = c.Members();
    ASSERT_EQ(members.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // Each member carries the total member count, here 4: three files plus the manifest.
        EXPECT_EQ(members[i].count, 4u);
        EXPECT_EQ(members[i].name, names[i]);
        EXPECT_EQ(members[i].data.substr(0, 2), "\x78\xDA");
        // The data opens with the same two header bytes and expands back to the original contents,
        // and the source file stays unchanged.
        EXPECT_EQ(ZlibExpand(members[i].data), contents[i]);
        EXPECT_EQ(ReadBytes(c.work / names[i]), contents[i]);
    }
    EXPECT_EQ(members[3].name, "restore.ini");
    EXPECT_EQ(members[3].count, 4u);
    EXPECT_EQ(FolderEntries(c.work.Temp()), std::vector<std::string>{}) << "staging copies and the manifest are gone";
    EXPECT_EQ(c.report.members, 4u);
    EXPECT_TRUE(c.report.leftOut.empty());
}

TEST(KIVPack, MissingFilesAreLeftOutAndReported) {
    PackCase c;
    WriteBytes(c.work / "a", "1");
    WriteBytes(c.work / "c", "3");
    WriteBytes(c.work.Temp() + StagedManifestName, "m");
    ASSERT_TRUE(c.Pack({c.work / "a", c.work / "b", c.work / "c", c.work.Temp() + StagedManifestName}));
    const std::vector<Member> members = c.Members();
    ASSERT_EQ(members.size(), 3u);
    // b is missing, so the count field says 3 members, not the 4 paths listed.
    EXPECT_EQ(members[0].count, 3u);
    ASSERT_EQ(c.report.leftOut.size(), 1u);
    EXPECT_EQ(c.report.leftOut[0].path, c.work / "b");
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::Missing);
}

TEST(KIVPack, NothingToStageWritesNothing) {
    PackCase c;
    // Every path is missing, so nothing is staged. The call still succeeds, writes no archive and
    // leaves the work folder holding only tmp.
    EXPECT_TRUE(c.Pack({c.work / "x", c.work / "y"}));
    EXPECT_FALSE(c.report.archiveWritten);
    EXPECT_EQ(c.report.leftOut.size(), 2u);
    EXPECT_EQ(FolderEntries(c.work.Path()), std::vector<std::string>{"tmp"});
    // Leaving every file out is reported through leftOut and is not a write failure.
    EXPECT_FALSE(WriteFailed(c.report));
}

TEST(KIVPack, RefusesAtTheStart) {
    WorkFolder work;
    WriteBytes(work / "a", "1");
    std::vector<std::string> files{work / "a"};
    std::vector<std::string> none;
    RecordingProgressBar bar;
    // Each call is refused before anything is created: an output given as "0", an empty list, a
    // null list, or a null bar.
    EXPECT_FALSE(KIVPack(&files, "0", &bar));
    EXPECT_FALSE(KIVPack(&none, work / "out.kiv", &bar));
    EXPECT_FALSE(KIVPack(nullptr, work / "out.kiv", &bar));
    EXPECT_FALSE(KIVPack(&files, work / "out.kiv", nullptr));
    // Nothing appeared beside the input and nothing was staged.
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"a", "tmp"}));
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

TEST(KIVPack, ManifestIsRecognisedByItsExactName) {
    PackCase c;
    WriteBytes(c.work / "RESTOREBUF.TMP", "user data");
    // A user's file called RESTOREBUF.TMP outside the temporary directory is an ordinary member
    // under its own name, and its file is left in place.
    ASSERT_TRUE(c.Pack({c.work / "RESTOREBUF.TMP"}));
    EXPECT_EQ(c.MemberNames(), std::vector<std::string>{"RESTOREBUF.TMP"});
    EXPECT_EQ(ReadBytes(c.work / "RESTOREBUF.TMP"), "user data");
}

TEST(KIVPack, OneMemberPerNameTheLastListedWins) {
    PackCase c;
    std::filesystem::create_directories(c.work / "one");
    std::filesystem::create_directories(c.work / "two");
    WriteBytes(c.work / "one/db.dat", "first");
    WriteBytes(c.work / "two/db.dat", "second");
    WriteBytes(c.work / "restore.ini", "a user's file of the manifest's member name");
    WriteBytes(c.work / "other", "other");
    WriteBytes(c.work.Temp() + StagedManifestName, "[WARNING]\r\n");
    ASSERT_TRUE(c.Pack({c.work / "one/db.dat", c.work / "restore.ini", c.work / "two/db.dat", c.work / "other",
                        c.work.Temp() + StagedManifestName}));

    // Members follow their keepers' places in the list: two/db.dat at index 2, other at 3 and the
    // staged manifest at 4.
    const std::vector<Member> members = c.Members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "db.dat");
    // The later two/db.dat wins the name, so the data is "second", and one/db.dat is reported as
    // LaterFileSameName.
    EXPECT_EQ(ZlibExpand(members[0].data), "second");
    EXPECT_EQ(members[1].name, "other");
    EXPECT_EQ(members[2].name, "restore.ini");
    EXPECT_EQ(ZlibExpand(members[2].data), "[WARNING]\r\n");
    // Two of the five listed files were left out, so the count field says 3.
    EXPECT_EQ(members[0].count, 3u);

    ASSERT_EQ(c.report.leftOut.size(), 2u);
    EXPECT_EQ(c.report.leftOut[0].path, c.work / "one/db.dat");
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::LaterFileSameName);
    // The user's own restore.ini loses to the staged manifest and is reported as ManifestName, yet
    // its file is not touched.
    EXPECT_EQ(c.report.leftOut[1].path, c.work / "restore.ini");
    EXPECT_EQ(c.report.leftOut[1].reason, LeftOutReason::ManifestName);
    EXPECT_EQ(ReadBytes(c.work / "restore.ini"), "a user's file of the manifest's member name");
}

// A caller may name members itself, by the files' places in the list: two files of one
// bare name then both travel. A given name is held to what a member name may be, and
// given names compete for members as bare names do.
TEST(KIVPack, MembersTakeTheNamesTheCallerGives) {
    PackCase c;
    fs::create_directories(c.work / "one");
    fs::create_directories(c.work / "two");
    WriteBytes(c.work / "one/chat.txt", "first");
    WriteBytes(c.work / "two/chat.txt", "second");
    WriteBytes(c.work / "folder part", "refused");
    WriteBytes(c.work / "taken early", "outnamed");
    WriteBytes(c.work / "taken late", "wins");
    WriteBytes(c.work.Temp() + StagedManifestName, "[WARNING]\r\n");
    PackOptions options;
    // Names go by list position. An empty name keeps the file's bare name, a\b.txt is refused for
    // its folder part, and the two same.txt entries compete with the later one winning. The
    // manifest is still stored as restore.ini whatever name it is given.
    options.memberNames = {"", "chat (two).txt", "a\\b.txt", "same.txt", "same.txt", "not the manifest's"};
    ASSERT_TRUE(c.Pack({c.work / "one/chat.txt", c.work / "two/chat.txt", c.work / "folder part", c.work / "taken early",
                        c.work / "taken late", c.work.Temp() + StagedManifestName},
                       options));

    const std::vector<Member> members = c.Members();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "chat.txt");
    EXPECT_EQ(ZlibExpand(members[0].data), "first");
    EXPECT_EQ(members[1].name, "chat (two).txt");
    EXPECT_EQ(ZlibExpand(members[1].data), "second");
    EXPECT_EQ(members[2].name, "same.txt");
    EXPECT_EQ(ZlibExpand(members[2].data), "wins");
    EXPECT_EQ(members[3].name, "restore.ini");

    ASSERT_EQ(c.report.leftOut.size(), 2u);
    EXPECT_EQ(c.report.leftOut[0].path, c.work / "folder part");
    // DescribeLeftOut joins the reason's description and the specific problem with ": ".
    EXPECT_EQ(DescribeLeftOut(c.report.leftOut[0]),
              DescribeLeftOutReason(LeftOutReason::NameNotRepresentable) + ": the name holds a folder or drive part");
    EXPECT_EQ(c.report.leftOut[1].path, c.work / "taken early");
    EXPECT_EQ(c.report.leftOut[1].reason, LeftOutReason::LaterFileSameName);
}

TEST(KIVPack, WithoutATemporaryDirectoryNothingIsStaged) {
    PackCase c;
    WriteBytes(c.work / "a", "1");
    // With the temporary directory broken, no file can be staged. Each file is left out as
    // NoTempDirectory and no archive is written, though the call still succeeds.
    c.work.BreakTempDirectory();
    EXPECT_TRUE(c.Pack({c.work / "a"}));
    EXPECT_FALSE(c.report.archiveWritten);
    ASSERT_EQ(c.report.leftOut.size(), 1u);
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::NoTempDirectory);
    EXPECT_EQ(FolderEntries(c.work.Path()), (std::vector<std::string>{"a", "tmp"}));
}

// The packer shows nothing: the failure comes back with its cause, for its caller's "Error!".
TEST(KIVPack, AFailedWriteIsReportedWithItsCauseAndLeavesNoArchive) {
    PackCase c;
    WriteBytes(c.work / "a", "1");
    // An output inside a folder that does not exist makes the archive write itself fail.
    c.output = c.work / "no such folder/out.kiv";
    EXPECT_TRUE(c.Pack({c.work / "a"}));
    EXPECT_TRUE(WriteFailed(c.report));
    const std::string told = PackFailureText(c.report.failure, c.report.existingKept, c.output);
    // rfind at position 0 tests that the text starts with the Error! heading. The next check
    // requires the report's cause to be quoted in it.
    EXPECT_EQ(told.rfind("Error!\n\nThe archive could not be written: ", 0), 0u) << told;
    EXPECT_NE(told.find(c.report.failure), std::string::npos);
    EXPECT_FALSE(c.report.archiveWritten);
    EXPECT_FALSE(c.report.existingKept) << "there was nothing to keep";
    EXPECT_FALSE(c.report.failure.empty());
    // Staging copies are removed even when the write fails.
    EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());
}

TEST(KIVWriteArchive, CopiesIn10240ByteReads) {
    const struct {
        std::size_t size;
        std::vector<int> positions;
    } cases[] = {{10240, {0, 10240, 10240}}, {10241, {0, 10240, 10241}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        WorkFolder work;
        const std::string data = ZlibStream(BytesWithStreamSize(c.size, 3));
        // The zlib stream, not the raw input, must be exactly c.size bytes, because the writer
        // copies staged streams as they are and the bar counts their bytes.
        EXPECT_EQ(data.size(), c.size);
        WriteBytes(work / "staged", data);
        std::vector<std::string> staged{work / "staged"};
        RecordingProgressBar bar;
        const bool written = KIVWriteArchive(&staged, work / "out.kiv", &bar);
        EXPECT_TRUE(written);
        if (!written) continue;
        EXPECT_EQ(bar.Positions(), c.positions);
        // calls[1] must set the bar's maximum to the stream size.
        EXPECT_EQ(bar.calls[1], "Max=" + std::to_string(c.size));
        EXPECT_EQ(std::count(bar.calls.begin(), bar.calls.end(), "Update"), 0) << "the writer never forces a repaint";
        const std::vector<Member> members = ParseArchive(ReadBytes(work / "out.kiv"));
        EXPECT_EQ(members.size(), 1u);
        if (members.size() == 1) {
            EXPECT_EQ(members[0].data, data);
        }
    }
}

std::string WithLastByteFlipped(std::string bytes) {
    // Flips one bit of the last byte, which in a zlib stream lies in the trailing Adler-32
    // checksum, so the stream still parses but fails its check. Callers pass only non-empty bytes.
    bytes.back() ^= 1;
    return bytes;
}

TEST(KIVWriteArchive, StagingCopiesThatAreNoSoundMembersAreNeverSwappedIn) {
    const std::string good = ZlibStream(MakeBytes(3000, 5, true));
    // Read back as it is read rather than in a batch expanded on the threads.
    const std::string large = ZlibStream(MakeBytes(ReadBackBatchBytes, 7, false));
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"not zlib", MakeBytes(500, 6, false)},
        {"default level", ZlibStream("level six", 6)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"wrong Adler-32", WithLastByteFlipped(good)},
        {"wrong Adler-32 of a member larger than a read-back batch", WithLastByteFlipped(large)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder work;
        WriteBytes(work / "good", good);
        WriteBytes(work / "staged", c.data);
        WriteBytes(work / "out.kiv", "the archive that was there");
        std::vector<std::string> staged{work / "good", work / "staged"};
        RecordingProgressBar bar;
        // The first staged file is sound and the second is bad in one way per case, and the whole
        // write must fail.
        EXPECT_FALSE(KIVWriteArchive(&staged, work / "out.kiv", &bar));
        // The old out.kiv keeps its contents and no new file stays beside it, so the output is
        // replaced only after every member has been checked.
        EXPECT_EQ(ReadBytes(work / "out.kiv"), "the archive that was there");
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"good", "out.kiv", "staged", "tmp"}));
    }
}

TEST(KIVWriteArchive, AVanishedStagingFileFailsAndRemovesTheOutput) {
    WorkFolder work;
    WriteBytes(work / "first", "1");
    std::vector<std::string> staged{work / "first", work / "vanished"};
    RecordingProgressBar bar;
    // The second staged file does not exist, so the write fails after the first one was copied,
    // and no output file is left behind.
    EXPECT_FALSE(KIVWriteArchive(&staged, work / "out.kiv", &bar));
    EXPECT_FALSE(std::filesystem::exists(work / "out.kiv"));
    // A null staging list is refused too.
    EXPECT_FALSE(KIVWriteArchive(nullptr, work / "out.kiv", &bar));
}

TEST(ArchiveHelpers, TempPathSizeAndDriveType) {
    WorkFolder work;
    // TempFilePath joins a name to the work folder's temporary directory. Once that directory is
    // broken it returns "0", and GetFileSizeByName returns -1 for a missing file.
    EXPECT_EQ(TempFilePath("x.txt"), work.Temp() + "x.txt");
    WriteBytes(work / "sized", std::string(1234, 'x'));
    EXPECT_EQ(GetFileSizeByName(work / "sized"), 1234);
    EXPECT_EQ(GetFileSizeByName(work / "missing"), -1);
    EXPECT_FALSE(IsRemovableDrive(work / "sized"));
    work.BreakTempDirectory();
    EXPECT_EQ(TempFilePath("x.txt"), "0");
}

TEST(KIVPack, StagingNeverTouchesTheTemporaryDirectorysOwnFiles) {
    PackCase c;
    std::filesystem::create_directories(c.work / "docs");
    WriteBytes(c.work / "docs/report.txt", "the report to pack");
    WriteBytes(c.work.Temp() + "report.txt", "an unrelated file of the same name");
    WriteBytes(c.work.Temp() + "lives here.txt", "a file of the temporary directory itself");
    // One source shares its name with an unrelated file already in the temporary directory, and
    // the other is listed from the temporary directory itself. Both tempfiles must survive
    // unchanged.
    const std::vector<std::string> files{c.work / "docs/report.txt", c.work.Temp() + "lives here.txt"};
    ASSERT_TRUE(c.Pack(files));
    ASSERT_TRUE(c.report.archiveWritten) << c.report.failure;
    const std::vector<Member> members = ParseArchive(ReadBytes(c.output));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(ZlibExpand(members[0].data), "the report to pack");
    EXPECT_EQ(ZlibExpand(members[1].data), "a file of the temporary directory itself");
    EXPECT_EQ(ReadBytes(c.work.Temp() + "report.txt"), "an unrelated file of the same name");
    // Only the two files that were there before remain, so staging worked in its own folder and
    // removed it afterwards.
    EXPECT_EQ(FolderEntries(c.work.Temp()), (std::vector<std::string>{"lives here.txt", "report.txt"}))
        << "the private staging folder is gone";
}

#ifndef _WIN32
TEST(KIVPack, AStagingNameNeverFollowsALinkInTheTemporaryDirectory) {
    PackCase c;
    std::filesystem::create_directories(c.work / "docs");
    std::filesystem::create_directories(c.work / "elsewhere");
    WriteBytes(c.work / "docs/big.bin", MakeBytes(3u << 20, 8, false));
    // The link carries the staged file's bare name and points out of the temporary directory. The
    // 3 MiB source matches the size the large-member test uses to force a staging copy.
    std::filesystem::create_symlink(c.work / "elsewhere/target", c.work.Temp() + "big.bin");
    ASSERT_TRUE(c.Pack({c.work / "docs/big.bin"}));
    EXPECT_TRUE(c.report.archiveWritten) << c.report.failure;
    EXPECT_TRUE(FolderEntries(c.work / "elsewhere").empty()) << "nothing was written through the link";
    // The link itself is neither followed nor replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(c.work.Temp() + "big.bin"));
}
#endif

TEST(KIVPack, LargeMembersGoThroughAStagingCopyAndComeOutTheSame) {
    PackCase c;
    const std::string large = MakeBytes(3u << 20, 9, false);
    const std::string small = MakeBytes(5000, 10, true);
    WriteBytes(c.work / "large.bin", large);
    WriteBytes(c.work / "small.txt", small);
    ASSERT_TRUE(c.Pack({c.work / "large.bin", c.work / "small.txt"}));
    const std::vector<Member> members = ParseArchive(ReadBytes(c.output));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].data, ZlibStream(large)) << "the bytes written do not depend on where they were staged";
    EXPECT_EQ(members[1].data, ZlibStream(small));
    // bytesIn counts the raw sizes of the input files, not the compressed member sizes.
    EXPECT_EQ(c.report.bytesIn, large.size() + small.size());
    EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());
}

TEST(KIVPack, EveryThreadCountWritesTheSameArchiveAndOnlyTheCallerMovesTheBar) {
    WorkFolder files;
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 40; ++i) {
        paths.push_back(files / ("chat" + std::to_string(i) + ".txt"));
        WriteBytes(paths.back(), MakeBytes(1000 + 97 * i, i, i % 3 != 0));
    }
    // Two members beyond the in-memory limit go through staging copies.
    paths.insert(paths.begin() + 5, files / "large1.bin");
    WriteBytes(paths[5], MakeBytes(InMemoryMemberLimit + 5000, 50, false));
    paths.push_back(files / "large2.bin");
    WriteBytes(paths.back(), MakeBytes(InMemoryMemberLimit + 7000, 51, false));
    paths.push_back(files / "empty.txt");
    WriteBytes(paths.back(), "");
    paths.insert(paths.begin() + 10, files / "missing.txt");

    std::string oneThread;
    // Thread counts 1, 2, 3, 8 and 0 must all give byte-identical archives. The one-thread run
    // comes first and is kept as the reference for the rest.
    for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
        SCOPED_TRACE(threads);
        PackCase c;
        PackOptions options;
        options.compressionThreads = threads;
        const bool packed = c.Pack(paths, options);
        EXPECT_TRUE(packed);
        EXPECT_TRUE(c.report.archiveWritten) << c.report.failure;
        if (!packed || !c.report.archiveWritten) continue;
        const std::string archive = ReadBytes(c.output);
        if (threads == 1) oneThread = archive;
        EXPECT_TRUE(archive == oneThread) << "the archive differs from the one-thread run";
        // Every listed path except missing.txt becomes a member.
        EXPECT_EQ(ParseArchive(archive).size(), paths.size() - 1);
        EXPECT_EQ(c.report.leftOut.size(), 1u);
        if (c.report.leftOut.size() == 1) {
            EXPECT_EQ(c.report.leftOut[0].path, files / "missing.txt");
        }
        EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());

        // Staging shows one step per member, in list order, before the archive is written.
        const int staged = static_cast<int>(paths.size() - 1);
        EXPECT_FALSE(c.bar.calls.empty());
        if (!c.bar.calls.empty()) {
            // The first bar call sets its maximum to the number of members staged.
            EXPECT_EQ(c.bar.calls[0], "Max=" + std::to_string(staged));
        }
        std::vector<int> expected;
        for (int position = 0; position <= staged; ++position) expected.push_back(position);
        const std::vector<int> positions = c.bar.Positions();
        EXPECT_GE(positions.size(), expected.size());
        if (positions.size() >= expected.size()) {
            // The first staged+1 positions must run 0, 1, 2, and so on up to staged, one step
            // each. Any later positions belong to writing the archive.
            EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + static_cast<long>(expected.size())), expected);
        }
    }
}

// The pack asks before it takes each staged file and before it writes each member. Stopped
// at any of them, with any number of threads, it keeps the old archive and leaves no
// staging copy, no half-written archive and nothing beside it; a stop is no error.
TEST(KIVPack, AStopAtAnyFileKeepsTheOldArchiveAndLeavesNothing) {
    WorkFolder files;
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 5; ++i) {
        paths.push_back(files / ("chat" + std::to_string(i) + ".txt"));
        WriteBytes(paths.back(), MakeBytes(2000 + 100 * i, i, true));
    }
    // Beyond the in-memory limit: it goes through a staging copy.
    paths.push_back(files / "large.bin");
    WriteBytes(paths.back(), MakeBytes(InMemoryMemberLimit + 5000, 60, false));
    const std::size_t count = paths.size();
    // Asked once per file while staging and once per member while writing; then before
    // the members are read back (all in one batch here) and once more before the new
    // archive takes the old one's place: a stop that late still keeps the old one.
    const std::size_t asks = 2 * count + 2;

    for (const unsigned threads : {1u, 3u}) {
        for (std::size_t stopAfter = 0; stopAfter < asks; ++stopAfter) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", stopped after " + std::to_string(stopAfter));
            PackCase c;
            // An old archive is placed first, so each stop can be checked for keeping it whole.
            WriteBytes(c.output, "the previous backup");
            CancelAfterFiles cancel(stopAfter);
            PackOptions options;
            options.compressionThreads = threads;
            options.cancel = &cancel;
            EXPECT_TRUE(c.Pack(paths, options));
            EXPECT_TRUE(c.report.cancelled);
            EXPECT_FALSE(c.report.archiveWritten);
            // The old archive is kept at every stop point, including the last one just before the
            // swap.
            EXPECT_TRUE(c.report.existingKept);
            EXPECT_EQ(cancel.Asked(), stopAfter + 1) << "nothing more was taken once the stop was seen";
            EXPECT_EQ(ReadBytes(c.output), "the previous backup");
            EXPECT_EQ(FolderEntries(c.work.Path()), (std::vector<std::string>{"out.kiv", "tmp"}));
            EXPECT_EQ(FolderEntries(c.work.Temp()), std::vector<std::string>{});
            EXPECT_FALSE(WriteFailed(c.report));
        }
    }

    // Not stopped, it asks as often, and counts the files and the members.
    PackCase c;
    CancelAfterFiles never;
    PackOptions options;
    options.cancel = &never;
    ASSERT_TRUE(c.Pack(paths, options));
    EXPECT_TRUE(c.report.archiveWritten);
    EXPECT_FALSE(c.report.cancelled);
    // Without a stop the packer asks exactly the same 14 times.
    EXPECT_EQ(never.Asked(), asks);
    std::vector<std::string> counts;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t file = 1; file <= count; ++file) counts.push_back(std::to_string(file) + " of " + std::to_string(count));
    EXPECT_EQ(c.bar.fileCounts, counts);
}

TEST(KIVPack, AnExistingArchiveIsKeptWhenTheNewOneIsNotWritten) {
    PackCase c;
    WriteBytes(c.output, "the previous backup");
    WriteBytes(c.work / "a.txt", "a");
    PackOptions options;
    // The only member is a.txt, so the required manifest member is absent and the new archive must
    // not replace the old one.
    options.requiredMember = ManifestMemberName;
    ASSERT_TRUE(c.Pack({c.work / "a.txt"}, options));
    EXPECT_FALSE(c.report.archiveWritten);
    EXPECT_TRUE(c.report.existingKept);
    EXPECT_NE(c.report.failure.find("restore.ini"), std::string::npos) << c.report.failure;
    EXPECT_EQ(ReadBytes(c.output), "the previous backup");
    // A missing required member counts as a write failure: the failure text names restore.ini, and
    // PackFailureText says the old archive has been kept.
    EXPECT_TRUE(WriteFailed(c.report));
    const std::string told = PackFailureText(c.report.failure, c.report.existingKept, c.output);
    EXPECT_EQ(told.rfind("Error!", 0), 0u);
    EXPECT_NE(told.find("has been kept"), std::string::npos) << told;
    EXPECT_EQ(FolderEntries(c.work.Path()), (std::vector<std::string>{"a.txt", "out.kiv", "tmp"})) << "no new file stays beside it";
}

TEST(KIVPack, ANewArchiveReplacesTheOldOneWhole) {
    PackCase c;
    WriteBytes(c.output, std::string(100000, 'o'));
    WriteBytes(c.work / "a.txt", "");
    WriteBytes(c.work / "manifest", "");
    PackOptions options;
    // Here the required member is present, so the write goes ahead.
    options.requiredMember = "a.txt";
    ASSERT_TRUE(c.Pack({c.work / "a.txt"}, options));
    EXPECT_TRUE(c.report.archiveWritten);
    EXPECT_FALSE(c.report.existingKept);
    // The 100000-byte old archive is replaced whole by the 34-byte one, leaving no tail of old
    // bytes. The unlisted manifest file beside it is not touched.
    EXPECT_EQ(ReadBytes(c.output).size(), 34u);
    EXPECT_EQ(FolderEntries(c.work.Path()), (std::vector<std::string>{"a.txt", "manifest", "out.kiv", "tmp"}));
}

TEST(KIVPack, FoldersAndMissingFilesAreLeftOutWithTheirOwnReasons) {
    PackCase c;
    std::filesystem::create_directories(c.work / "folder");
    WriteBytes(c.work / "a.txt", "a");
    std::vector<std::string> files{c.work / "folder", c.work / "missing", c.work / "a.txt"};
#ifndef _WIN32
    // Off Windows a FIFO is added as a second kind of path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo((c.work / "fifo").c_str(), 0600), 0);
    files.push_back(c.work / "fifo");
#endif
    ASSERT_TRUE(c.Pack(files));
    EXPECT_EQ(c.MemberNames(), std::vector<std::string>{"a.txt"});
    std::vector<std::pair<std::string, LeftOutCause>> leftOut;
    for (const LeftOutFile& file : c.report.leftOut) leftOut.emplace_back(file.path, file.reason);
    std::vector<std::pair<std::string, LeftOutCause>> expected{{c.work / "folder", LeftOutReason::NotRegularFile},
                                                                {c.work / "missing", LeftOutReason::Missing}};
#ifndef _WIN32
    expected.emplace_back(c.work / "fifo", LeftOutReason::NotRegularFile);
#endif
    // Reasons come in list order: the folder and the FIFO as NotRegularFile, the absent path as
    // Missing, and a.txt alone packed.
    EXPECT_EQ(leftOut, expected);
}

TEST(KIVPack, AFileOf2GiBOrMoreIsTooLargeForTheFormat) {
    PackCase c;
    WriteBytes(c.work / "huge.bin", "");
    // resize_file sets the size to exactly 2^31 bytes without the test writing them. That is the
    // smallest size reported as TooLarge, and its description mentions 2 GiB.
    std::filesystem::resize_file(c.work / "huge.bin", std::uint64_t(1) << 31);
    WriteBytes(c.work / "a.txt", "a");
    ASSERT_TRUE(c.Pack({c.work / "huge.bin", c.work / "a.txt"}));
    EXPECT_EQ(c.MemberNames(), std::vector<std::string>{"a.txt"});
    ASSERT_EQ(c.report.leftOut.size(), 1u);
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::TooLarge);
    EXPECT_NE(DescribeLeftOut(c.report.leftOut[0]).find("2 GiB"), std::string::npos);
    EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());
}

// Converts names as a code page would: "X" cannot be written, every "u" is stored as "U".
class UppercaseUCodec : public MemberNameCodec {
public:
    bool ToMemberName(const std::string& local, std::string& member, std::string& problem) const override {
        return Convert(local, 'X', "X has no member name", 'u', 'U', member, problem);
    }
    bool ToLocalName(const std::string& member, std::string& local, std::string& problem) const override {
        return Convert(member, '!', "! has no file name", 'U', 'u', local, problem);
    }

private:
    // Refuses a name holding the refused character; else copies it with every `from` made `to`.
    static bool Convert(const std::string& name, char refused, const char* refusal, char from, char to,
                        std::string& converted, std::string& problem) {
        if (name.find(refused) != std::string::npos) {
            problem = refusal;
            return false;
        }
        converted = name;
        std::replace(converted.begin(), converted.end(), from, to);
        return true;
    }
};

TEST(KIVPack, MemberNamesComeFromTheCodecAndItsRefusalsAreReported) {
    PackCase c;
    WriteBytes(c.work / "mu.txt", "mu");
    WriteBytes(c.work / "aXb.txt", "x");
    UppercaseUCodec codec;
    PackOptions options;
    options.names = &codec;
    // Packing turns mu.txt into mU.txt and refuses aXb.txt, whose problem text is appended to the
    // reason's description.
    ASSERT_TRUE(c.Pack({c.work / "mu.txt", c.work / "aXb.txt"}, options));
    EXPECT_EQ(c.MemberNames(), std::vector<std::string>{"mU.txt"});
    ASSERT_EQ(c.report.leftOut.size(), 1u);
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::NameNotRepresentable);
    EXPECT_EQ(DescribeLeftOut(c.report.leftOut[0]), DescribeLeftOutReason(LeftOutReason::NameNotRepresentable) + ": X has no member name");

    fs::create_directories(c.work / "dest");
    UnpackReport unpacked;
    WriteBytes(c.work / "more.kiv", BuildArchiveBytes({{"mU.txt", ZlibStream("mu")}, {"no!.txt", ZlibStream("no")}}));
    UnpackOptions unpackOptions;
    unpackOptions.names = &codec;
    // Unpacking with the same codec maps mU.txt back to mu.txt and skips no!.txt, reporting the
    // codec's problem text as the reason.
    ASSERT_TRUE(KIVUnpack(c.work / "more.kiv", (c.work / "dest") + PathSeparator, &c.bar, &unpacked, unpackOptions));
    EXPECT_EQ(FolderEntries(c.work / "dest"), std::vector<std::string>{"mu.txt"});
    ASSERT_EQ(unpacked.notExpanded.size(), 1u);
    EXPECT_EQ(unpacked.notExpanded[0].reason, "! has no file name");
}

// A file held open by another program, as the running messenger holds its databases.
struct HeldFile {
    // Keeps a read stream open on the file until Release destroys it. In the cases below, the file
    // counts as held while the stream lives, as the NoQuestion case shows by leaving it out.
    explicit HeldFile(const std::string& path) : holder(std::make_unique<FileStream>(path, FileStream::Mode::OpenRead)) {}
    void Release() { holder.reset(); }
    std::unique_ptr<FileStream> holder;
};

TEST(KIVPack, HeldFilesAreAskedAboutOnceAfterStaging) {
    // Without a handler the held file is left out with no question. Ignore leaves it out, and
    // Abort writes nothing and keeps the old archive. Retry after a release packs it, and Retry
    // while it is still held leads to a second question.
    enum class Script { NoQuestion, Ignore, Abort, RetryAfterRelease, RetryWhileHeldThenIgnore };
    const struct {
        Script script;
        std::vector<std::string> members;
        std::size_t questions;
        bool written;
    } cases[] = {
        {Script::NoQuestion, {"free.dat"}, 0, true},
        {Script::Ignore, {"free.dat"}, 1, true},
        {Script::Abort, {}, 1, false},
        {Script::RetryAfterRelease, {"held.dat", "free.dat"}, 1, true},
        {Script::RetryWhileHeldThenIgnore, {"free.dat"}, 2, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.script));
        PackCase c;
        WriteBytes(c.output, "the previous backup");
        WriteBytes(c.work / "held.dat", "held");
        WriteBytes(c.work / "free.dat", "free");
        HeldFile held(c.work / "held.dat");
        std::vector<std::vector<std::string>> asked;
        PackOptions options;
        if (test.script != Script::NoQuestion) {
            // The handler receives only the held files and its answer decides the pack. Its lambda
            // captures held and asked by reference, and both outlive the Pack call.
            options.onHeldFiles = [&](const std::vector<std::string>& files) {
                asked.push_back(files);
                switch (test.script) {
                case Script::Abort:
                    return DialogAnswer::Abort;
                case Script::RetryAfterRelease:
                    held.Release();
                    return DialogAnswer::Retry;
                case Script::RetryWhileHeldThenIgnore:
                    return asked.size() == 1 ? DialogAnswer::Retry : DialogAnswer::Ignore;
                default:
                    return DialogAnswer::Ignore;
                }
            };
        }
        EXPECT_TRUE(c.Pack({c.work / "held.dat", c.work / "free.dat"}, options));
        EXPECT_EQ(asked.size(), test.questions);
        // Every question names held.dat alone, never the free file.
        for (const auto& files : asked) EXPECT_EQ(files, std::vector<std::string>{c.work / "held.dat"});
        EXPECT_EQ(c.report.archiveWritten, test.written);
        EXPECT_EQ(c.report.aborted, test.script == Script::Abort);
        if (test.written) {
            EXPECT_EQ(c.MemberNames(), test.members);
        } else {
            EXPECT_EQ(ReadBytes(c.output), "the previous backup");
            EXPECT_TRUE(c.report.existingKept);
        }
        // The held file is left out exactly when an archive was written with free.dat alone. After
        // an Abort nothing is left out, because no archive is written.
        const bool heldLeftOut = test.members.size() == 1 && test.written;
        EXPECT_EQ(c.report.leftOut.size(), heldLeftOut ? 1u : 0u);
        if (heldLeftOut && c.report.leftOut.size() == 1) {
            EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::HeldOpen);
        }
        EXPECT_FALSE(WriteFailed(c.report));
        EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());
    }
}

#ifdef _WIN32
TEST(KIVPack, AFileHeldOpenWithoutSharingIsLeftOutAndReported) {
    PackCase c;
    WriteBytes(c.work / "held.dat", "held");
    WriteBytes(c.work / "free.dat", "free");
    const std::string held = c.work / "held.dat";
    // A share mode of 0 opens the file with no sharing, so no other open of it can succeed until
    // the handle is closed.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(c.Pack({held, c.work / "free.dat"}));
    // The handle is closed right after packing, so the checks that follow see the report as it was
    // while the file was held.
    CloseHandle(holder);
    ASSERT_EQ(c.report.leftOut.size(), 1u);
    EXPECT_EQ(c.report.leftOut[0].path, held);
    EXPECT_EQ(c.report.leftOut[0].reason, LeftOutReason::HeldOpen);
    EXPECT_EQ(c.MemberNames(), std::vector<std::string>{"free.dat"});
    EXPECT_TRUE(FolderEntries(c.work.Temp()).empty());
}
#endif

}  // namespace
