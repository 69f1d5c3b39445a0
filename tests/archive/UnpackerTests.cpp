/*
 * Runs KIVUnpack end to end on real files. Each test builds archive bytes with the helpers or with
 * KIVPack and extracts them through a fresh UnpackCase. It then checks the destination's files,
 * the report's expanded and not-expanded lists, the progress bar, and that no temporary file or
 * stray entry is left in the work folder. Cases cover round trips, damaged, truncated or oversized
 * framing, hostile names, damaged streams, cancellation, numbered folders, repeated names, links
 * and short aliases, and failures that end the run. One test covers NewTempFileName, which makes
 * the temporary files behind each member.
 */
#include "archive/Unpacker.h"

#include "archive/MemberCompression.h"
#include "archive/Packer.h"
#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "MemberPastTheLargestSize.h"
#include "RecordingProgressBar.h"
#include "UnpackCase.h"
#include "WorkFolder.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

TEST(KIVUnpack, PackedFilesComeBackByteIdenticalUnderTheirBareNames) {
    UnpackCase c;
    fs::create_directories(c.work / "src/deeper");
    const std::vector<std::pair<std::string, std::string>> sources = {
        {"src/chat.txt", MakeBytes(12345, 1, true)},
        {"src/deeper/contacts.dat", MakeBytes(50000, 2, false)},
        {"src/deeper/empty.idx", ""},
        {"src/4096.bin", MakeBytes(4096, 3, true)},
    };
    std::vector<std::string> files;
    for (const auto& [path, data] : sources) {
        WriteBytes(c.work / path, data);
        files.push_back(c.work / path);
    }
    // The manifest is staged in the temporary folder under StagedManifestName; after unpacking,
    // the listing below expects it in dest as restore.ini with the same bytes.
    WriteBytes(c.work.Temp() + StagedManifestName, "[WARNING]\r\nREM=x\r\n");
    files.push_back(c.work.Temp() + StagedManifestName);
    PackOptions options;
    options.temporaryDirectory = SystemTempDirectory();
    ASSERT_TRUE(KIVPack(&files, c.archive, &c.bar, nullptr, options));

    ASSERT_TRUE(KIVUnpack(c.archive, c.DestinationText(), &c.bar, &c.report));
    // Only bare file names come back: src and deeper are not recreated, so the nested files sit
    // beside the others.
    EXPECT_EQ(FolderEntries(c.destination),
              (std::vector<std::string>{"4096.bin", "chat.txt", "contacts.dat", "empty.idx", "restore.ini"}));
    for (const auto& [path, data] : sources) EXPECT_EQ(ReadBytes(c.destination + "/" + fs::path(path).filename().string()), data);
    EXPECT_EQ(ReadBytes(c.destination + "/restore.ini"), "[WARNING]\r\nREM=x\r\n");
    EXPECT_TRUE(c.report.notExpanded.empty());
    // After a complete run the bar is left at position 0.
    EXPECT_EQ(c.bar.Position(), 0);
    // The sources are removed so that the work folder can be checked as holding only the archive,
    // dest and tmp.
    fs::remove_all(c.work / "src");
    c.ExpectNothingOutsideTheDestination();
}

TEST(KIVUnpack, AnEmptyFileHoldsNoMembers) {
    UnpackCase c;
    // Zero bytes count as an archive with no members: the call succeeds and writes nothing.
    EXPECT_TRUE(c.Unpack(""));
    EXPECT_TRUE(FolderEntries(c.destination).empty());
    c.ExpectNothingOutsideTheDestination();
}

TEST(KIVUnpack, RefusesDestinationZeroAndMissingArchives) {
    UnpackCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"a", ZlibStream("a")}}));
    // The text "0" as destination and an archive that does not exist both make the call return
    // false, and neither writes into dest.
    EXPECT_FALSE(KIVUnpack(c.archive, "0", &c.bar));
    EXPECT_FALSE(KIVUnpack(c.work / "missing.kiv", c.DestinationText(), &c.bar));
    EXPECT_TRUE(FolderEntries(c.destination).empty());
}

TEST(KIVUnpack, DataOfWholeCopyChunksKeepsTheSeparatorsOut) {
    for (std::size_t size : {256u, 512u}) {
        SCOPED_TRACE(size);
        UnpackCase c;
        // The data are chosen so that their stream is exactly size bytes long, as the next line
        // checks. The stream then ends on a whole chunk, and the separator of the following member
        // must not be added to exact.bin.
        const std::string bytes = BytesWithStreamSize(size, 11);
        const std::string stream = ZlibStream(bytes);
        EXPECT_EQ(stream.size(), size);
        EXPECT_TRUE(c.Unpack(BuildArchiveBytes({{"exact.bin", stream}, {"next.txt", ZlibStream("next")}})));
        EXPECT_EQ(ReadBytes(c.destination + "/exact.bin"), bytes);
        EXPECT_EQ(ReadBytes(c.destination + "/next.txt"), "next");
    }
}

TEST(KIVUnpack, FramingBytesAreNeverCompared) {
    UnpackCase c;
    // The magic, version, reserved and separator bytes below are overwritten. Both members still
    // come out whole, so none of these bytes is checked when reading.
    std::string bytes = BuildArchiveBytes({{"a.txt", ZlibStream("alpha")}, {"b.txt", ZlibStream("beta")}});
    bytes[0] = 'X';                           // Magic
    bytes[3] = 9;                             // FormatVersion
    bytes[4] = 7;                             // Reserved
    bytes[17 + 5] = bytes[17 + 6] = '\x55';   // separator after the name
    ASSERT_TRUE(c.Unpack(bytes));
    EXPECT_EQ(ReadBytes(c.destination + "/a.txt"), "alpha");
    EXPECT_EQ(ReadBytes(c.destination + "/b.txt"), "beta");
}

TEST(KIVUnpack, ADestinationWithoutSeparatorIsJoinedToTheNames) {
    UnpackCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"a.txt", ZlibStream("a")}}));
    // A destination without a trailing separator is a plain prefix: "T" plus "a.txt" gives the
    // file Ta.txt in the work folder.
    ASSERT_TRUE(KIVUnpack(c.archive, c.work / "T", &c.bar));
    EXPECT_EQ(ReadBytes(c.work / "Ta.txt"), "a");
}

TEST(KIVUnpack, BadMembersAreReportedAndLeaveTheFilesOfTheirNamesAsTheyWere) {
    UnpackCase c;
    const std::string good = ZlibStream(MakeBytes(9000, 4, true));
    // The last byte of a zlib stream belongs to its Adler-32 trailer, so flipping bits there
    // leaves the data inflatable but the check wrong.
    const std::string wrongCheck = good.substr(0, good.size() - 1) + static_cast<char>(good.back() ^ 0x55);
    // Each entry is refused in its own way: a stream made at level 6, a stream cut by ten bytes, a
    // wrong check, a two-byte prefix followed by random bytes, and no data at all.
    const struct {
        std::string name;
        std::string data;
    } bad[] = {
        {"default.dat", ZlibStream("level six", 6)},
        {"cut.dat", good.substr(0, good.size() - 10)},
        {"check.dat", wrongCheck},
        {"garbage.dat", "\x78\xDA" + MakeBytes(300, 7, false)},
        {"empty.dat", ""},
    };
    std::vector<MemberBytes> members;
    for (const auto& member : bad) {
        // Each bad name first gets an older file in dest, so the test can show that a refused
        // member leaves that file untouched.
        WriteBytes(c.destination + "/" + member.name, "the older " + member.name);
        members.push_back({member.name, member.data});
    }
    members.push_back({"good.dat", good});
    ASSERT_TRUE(c.Unpack(BuildArchiveBytes(members)));
    // The report keeps archive order, so each refused member lines up with bad[i]; good.dat,
    // packed last, is the only expanded one.
    ASSERT_EQ(c.report.notExpanded.size(), std::size(bad));
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i].name);
        EXPECT_EQ(c.report.notExpanded[i].name, bad[i].name);
        EXPECT_EQ(ReadBytes(c.destination + "/" + bad[i].name), "the older " + bad[i].name);
    }
    EXPECT_EQ(c.ExpandedNames(), std::vector<std::string>{"good.dat"});
    // Counts the five older files plus good.dat; a partial or temporary file left in dest would
    // raise the count.
    EXPECT_EQ(FolderEntries(c.destination).size(), std::size(bad) + 1) << "no partial file stays beside them";
    c.ExpectNothingOutsideTheDestination();
}

TEST(KIVUnpack, WithoutAProgressBarNothingIsExpanded) {
    UnpackCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"a", ZlibStream("a")}, {"b", ZlibStream("b")}}));
    // With a null bar the call still returns true, but both members are reported as not expanded
    // and no file is written.
    EXPECT_TRUE(KIVUnpack(c.archive, c.DestinationText(), nullptr, &c.report));
    EXPECT_TRUE(FolderEntries(c.destination).empty());
    EXPECT_EQ(c.report.notExpanded.size(), 2u);
    c.ExpectNothingOutsideTheDestination();
}

TEST(KIVUnpack, HostileNamesAreNeverExpanded) {
    // The list covers path parts, drive prefixes, empty and dot names, reserved device names with
    // and without extensions, device names followed by high bytes, trailing dots or spaces,
    // forbidden characters, a tab and an embedded zero.
    const std::string names[] = {
        "..\\x.txt", "C:\\x.txt", "../x.txt", "/x.txt", "sub/x.txt", "C:x.txt", "", ".", "..",
        "CON", "nul", "Aux.txt", "com1", "LPT9.log", "conin$", "CONOUT$", "prn .txt",
        "COM\xB9", "com\xB2.txt", "LPT\xB3", "lpt\xB9.log",
        "trailing.", "trailing ", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b", std::string("a\tb"), std::string("a\0b", 3),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        UnpackCase c;
        // Each bad name is followed by ok.txt, so a refused name must not stop the members after
        // it.
        EXPECT_TRUE(c.Unpack(BuildArchiveBytes({{name, ZlibStream("evil")}, {"ok.txt", ZlibStream("ok")}})));
        EXPECT_EQ(FolderEntries(c.destination), std::vector<std::string>{"ok.txt"});
        EXPECT_EQ(c.NotExpandedNames(), std::vector<std::string>{name});
        c.ExpectNothingOutsideTheDestination();
    }
}

TEST(KIVUnpack, HostileFramingStopsSafely) {
    const std::string data = ZlibStream("payload");
    // The arguments of MemberFrame here are the member count, data size, name length, name and
    // data; one is a complete single-member frame.
    const std::string one = MemberFrame(1, static_cast<std::uint32_t>(data.size()), 5, "a.txt", data);
    // Each case gives the expected return value and the exact dest listing. A count larger than
    // the members present still yields the member, and a name length past the end returns true
    // with nothing. A name over 260 bytes fails the call, and a second header with huge lengths
    // fails after a.txt is written. Bytes that are not an archive return false, while a header cut
    // short returns true with nothing.
    const struct {
        const char* what;
        std::string bytes;
        bool result;
        std::vector<std::string> expanded;
    } cases[] = {
        {"a huge count with one member", MemberFrame(0xFFFFFFFFu, static_cast<std::uint32_t>(data.size()), 5, "a.txt", data), true, {"a.txt"}},
        // The copy stops at the end of the file; the separator after a complete stream is ignored.
        {"a data size past the end", MemberFrame(1, 0xFFFFFFF0u, 5, "a.txt", data), true, {"a.txt"}},
        {"a name length past the end", MemberFrame(1, 8, 200, "a.txt", data), true, {}},
        {"a name longer than 260 bytes", MemberFrame(1, 8, 261, std::string(261, 'n'), data), false, {}},
        {"a second header with a huge length", one.substr(0, 5) + std::string("\x02\x00\x00\x00", 4) + one.substr(9) + MemberFrame(2, 0xFFFFFFFFu, 0xFFFFFFFFu, "", ""), false, {"a.txt"}},
        {"not an archive", MakeBytes(3000, 9, false), false, {}},
        {"text", std::string(100, 'A'), false, {}},
        {"a short header", std::string("KIV\x01\x00\x01", 6), true, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        UnpackCase c;
        // Whatever the bytes, no run may leave anything beside the archive and dest.
        EXPECT_EQ(c.Unpack(test.bytes), test.result);
        EXPECT_EQ(FolderEntries(c.destination), test.expanded);
        c.ExpectNothingOutsideTheDestination();
    }
}

// No file system takes a name part of 260 bytes: the member cannot be written, is
// reported as such, and nothing is written anywhere else.
TEST(KIVUnpack, ANameOf260BytesIsReportedNotExpanded) {
    const std::string data = ZlibStream("payload");
    const std::string name(260, 'n');
    UnpackCase c;
    // A length of 260 passes the frame's limit, unlike the 261 case above, so the call returns
    // true and the failure belongs to this member alone.
    EXPECT_TRUE(c.Unpack(MemberFrame(1, static_cast<std::uint32_t>(data.size()), 260, name, data)));
    EXPECT_TRUE(FolderEntries(c.destination).empty());
    EXPECT_EQ(c.NotExpandedNames(), std::vector<std::string>{name});
    c.ExpectNothingOutsideTheDestination();
}

TEST(KIVUnpack, TruncationAtEveryByteNeverEscapesOrLeavesTemporaryFiles) {
    const std::string full = BuildArchiveBytes({{"one.txt", ZlibStream("first member")}, {"two.txt", ZlibStream("second")}});
    // Every prefix, from empty to the whole archive, must return true. Any member that shows up
    // must hold its full data, so a member cut anywhere leaves no partial file.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        UnpackCase c;
        EXPECT_TRUE(c.Unpack(full.substr(0, length))) << length;
        for (const std::string& name : FolderEntries(c.destination)) {
            EXPECT_TRUE(name == "one.txt" || name == "two.txt") << name;
            EXPECT_EQ(ReadBytes(c.destination + "/" + name), name == "one.txt" ? "first member" : "second");
        }
        c.ExpectNothingOutsideTheDestination();
    }
}

// An extraction asks before each member. Stopped there, in the destination itself or in
// numbered folders, it keeps the members expanded before, whole, and leaves nothing of
// the others and no private folder; the count shows each member taken.
TEST(KIVUnpack, AStopBeforeAMemberKeepsTheMembersBeforeItWhole) {
    const std::vector<MemberBytes> members = {
        {"a.txt", ZlibStream(MakeBytes(3000, 1, true))},
        {"b.dat", ZlibStream(MakeBytes(70000, 2, false))},
        {"c.txt", ZlibStream("c")},
    };
    // filesPerFolder 0 writes into dest itself and 2 spreads files over numbered folders.
    // stopAfter runs from 0 to 3, which tries a stop before each member and no stop at all.
    for (const std::size_t filesPerFolder : {std::size_t{0}, std::size_t{2}}) {
        for (std::size_t stopAfter = 0; stopAfter <= members.size(); ++stopAfter) {
            SCOPED_TRACE(std::to_string(filesPerFolder) + " a folder, stopped after " + std::to_string(stopAfter));
            UnpackCase c;
            WriteBytes(c.archive, BuildArchiveBytes(members));
            CancelAfterFiles cancel(stopAfter);
            UnpackOptions options;
            options.filesPerFolder = filesPerFolder;
            options.cancel = &cancel;
            ASSERT_TRUE(KIVUnpack(c.archive, c.DestinationText(), &c.bar, &c.report, options));
            // cancelled is expected only when the stop comes before one of the three members, not
            // after the last.
            EXPECT_EQ(c.report.cancelled, stopAfter < members.size());
            std::vector<std::string> expanded, counts, shown;
            // For example, stopAfter 2 expects a.txt and b.dat expanded and the bar counts "1 of
            // 3" and "2 of 3"; the third member is never counted.
            for (std::size_t i = 0; i < stopAfter && i < members.size(); ++i) {
                expanded.push_back(members[i].name);
                counts.push_back(std::to_string(i + 1) + " of 3");
            }
            EXPECT_EQ(c.ExpandedNames(), expanded);
            ASSERT_EQ(c.ExpandedFiles().size(), expanded.size());
            for (std::size_t i = 0; i < expanded.size(); ++i) {
                // Each file named in the report must hold the full expansion of its member.
                EXPECT_EQ(ReadBytes(c.ExpandedFiles()[i]), ZlibExpand(members[i].data));
                shown.push_back(fs::path(c.ExpandedFiles()[i]).filename().string());
            }
            EXPECT_EQ(c.bar.fileCounts, counts);
            // Only the expanded files, in the destination or its numbered folders.
            std::vector<std::string> found;
            // Directories may only be numbered folders, and with at most three members at two a
            // folder their names are single digits.
            for (const auto& entry : fs::recursive_directory_iterator(c.destination))
                if (entry.is_regular_file()) found.push_back(entry.path().filename().string());
                else EXPECT_EQ(entry.path().filename().string().size(), 1u) << "only numbered folders: " << entry.path();
            // The directory walk has no set order, so found is sorted; shown already follows
            // a.txt, b.dat, c.txt, which is sorted.
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, shown);
            c.ExpectNothingOutsideTheDestination();
        }
    }
}

TEST(KIVUnpack, ExistingFilesAreReplacedOnlyByCompleteMembers) {
    UnpackCase c;
    WriteBytes(c.destination + "/kept.txt", "the older kept.txt");
    WriteBytes(c.destination + "/new.txt", "the older new.txt");
    const std::string good = ZlibStream("the member new.txt");
    // new.txt is a whole stream and replaces the older file. kept.txt is cut by four bytes, so its
    // older content must stay and nothing else may appear.
    ASSERT_TRUE(c.Unpack(BuildArchiveBytes({{"new.txt", good}, {"kept.txt", good.substr(0, good.size() - 4)}})));
    EXPECT_EQ(ReadBytes(c.destination + "/new.txt"), "the member new.txt");
    EXPECT_EQ(ReadBytes(c.destination + "/kept.txt"), "the older kept.txt");
    EXPECT_EQ(FolderEntries(c.destination), (std::vector<std::string>{"kept.txt", "new.txt"}));
}

// Spread over numbered folders of two, members are written under their names at once:
// a damaged one leaves nothing, a later one of an earlier member's name replaces it only
// when sound, and every expanded file is where the report says.
TEST(KIVUnpack, InNumberedFoldersEachNameHasOneFileAndDamagedMembersLeaveNone) {
    UnpackCase c;
    const std::string good = ZlibStream("first a");
    const std::string cut = good.substr(0, good.size() - 4);
    UnpackOptions options;
    options.filesPerFolder = 2;
    // At two members a folder, a.txt and b.txt fall in folder 0, c.txt and the second a.txt in
    // folder 1, and the cut c.txt in folder 2.
    WriteBytes(c.archive, BuildArchiveBytes({
                              {"a.txt", good},
                              {"b.txt", cut},
                              {"c.txt", ZlibStream("c")},
                              {"a.txt", ZlibStream("second a")},
                              {"c.txt", cut},
                          }));
    ASSERT_TRUE(KIVUnpack(c.archive, c.DestinationText(), &c.bar, &c.report, options));

    const std::string dest = c.DestinationText();
    // The first a.txt leaves the expanded list once the later a.txt replaces it, so only c.txt and
    // the second a.txt remain, both in folder 1.
    EXPECT_EQ(c.ExpandedNames(), (std::vector<std::string>{"c.txt", "a.txt"}));
    EXPECT_EQ(c.ExpandedFiles(), (std::vector<std::string>{dest + "1" + PathDelimiter + "c.txt",
                                                                 dest + "1" + PathDelimiter + "a.txt"}));
    // The not-expanded list follows archive order: the cut b.txt, then the replaced first a.txt,
    // then the cut second c.txt.
    EXPECT_EQ(c.NotExpandedNames(), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
    EXPECT_EQ(FolderEntries(dest + "0"), std::vector<std::string>{}) << "the damaged b.txt and the replaced a.txt are gone";
    EXPECT_EQ(FolderEntries(dest + "1"), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(ReadBytes(dest + "1" + PathDelimiter + "a.txt"), "second a");
    EXPECT_EQ(ReadBytes(dest + "1" + PathDelimiter + "c.txt"), "c") << "a damaged later member keeps the earlier file";
    // Folder 2 is still listed although its only member, the cut c.txt, wrote nothing that stays.
    EXPECT_EQ(FolderEntries(c.destination), (std::vector<std::string>{"0", "1", "2"}));
}

// The restore's way of writing each member under its name at once: a member whose data
// expand to one byte more than the largest member is stopped there and its file removed,
// and the next member is expanded. The largest size here is a small one, not a multiple
// of the 1 MiB pieces the zero streams are made of; archive_full_size_tests runs it at
// the program's own.
TEST(KIVUnpack, AMemberExpandingPastTheLargestSizeLeavesNoFileInNumberedFolders) {
    // 3 MiB plus 5 bytes puts the largest size five bytes into a 1 MiB piece rather than at a
    // piece's end.
    ExpectNumberedFoldersLeaveNoFilePastTheLargestSize(3 * 1024 * 1024 + 5);
}

TEST(KIVUnpack, AMemberOfAnEarlierMembersNameReplacesItAndBothAreReported) {
    // sameFile says whether the platform treats the two names as one file: a difference of case
    // collides on Windows but not elsewhere.
    const struct {
        const char* earlier;
        const char* later;
        bool sameFile;
    } cases[] = {
        {"a.txt", "a.txt", true},
#ifdef _WIN32
        {"Report.txt", "report.txt", true},
        {"REPORT.TXT", "report.txt", true},
#else
        {"Report.txt", "report.txt", false},
#endif
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.earlier) + " then " + test.later);
        UnpackCase c;
        EXPECT_TRUE(c.Unpack(BuildArchiveBytes({{test.earlier, ZlibStream("earlier")}, {test.later, ZlibStream("later")}})));
        // On a collision only the later member stays expanded, and the earlier one is reported
        // with a reason that contains the later name.
        if (test.sameFile) {
            EXPECT_EQ(c.ExpandedNames(), std::vector<std::string>{test.later});
            EXPECT_EQ(c.NotExpandedNames(), std::vector<std::string>{test.earlier});
            for (const MemberProblem& problem : c.report.notExpanded)
                EXPECT_NE(problem.reason.find(test.later), std::string::npos) << problem.reason;
            EXPECT_EQ(FolderEntries(c.destination).size(), 1u);
            EXPECT_EQ(ReadBytes(c.destination + "/" + test.later), "later");
        } else {
            EXPECT_EQ(c.ExpandedNames(), (std::vector<std::string>{test.earlier, test.later}));
            EXPECT_TRUE(c.report.notExpanded.empty());
        }
    }
}

#ifdef _WIN32
TEST(KIVUnpack, AShortAliasOfAnotherFileIsRefused) {
    UnpackCase c;
    const std::string longName = c.destination + "\\a rather long file name.text";
    WriteBytes(longName, "the long file");
    char alias[MAX_PATH] = {};
    // GetShortPathNameA returns 0 on failure and the long name itself when no short name exists;
    // the test is skipped in both cases.
    const DWORD length = GetShortPathNameA(longName.c_str(), alias, MAX_PATH);
    const std::string shortName = fs::path(std::string(alias, length)).filename().string();
    if (length == 0 || shortName == "a rather long file name.text") GTEST_SKIP() << "this file system makes no short names";
    // A member under the alias would overwrite the long file. It must be refused with a reason
    // naming the long file, and that file keeps its content.
    ASSERT_TRUE(c.Unpack(BuildArchiveBytes({{shortName, ZlibStream("the member")}})));
    EXPECT_EQ(ReadBytes(longName), "the long file");
    ASSERT_EQ(c.report.notExpanded.size(), 1u) << shortName;
    EXPECT_NE(c.report.notExpanded[0].reason.find("a rather long file name.text"), std::string::npos);
    EXPECT_TRUE(c.report.expanded.empty());
    EXPECT_EQ(FolderEntries(c.destination), std::vector<std::string>{"a rather long file name.text"});
}
#else
// Wine 8 shows a host link to a file as a plain file, so links of member names are
// tested natively.
struct MemberLink {
    // Makes a symbolic link from link to target, and its destructor removes whatever sits at link.
    // Copying is deleted so that the path is removed only once.
    MemberLink(const std::string& link, const std::string& target) : link_(link) { fs::create_symlink(target, link); }
    ~MemberLink() { fs::remove(link_); }
    MemberLink(const MemberLink&) = delete;
    MemberLink& operator=(const MemberLink&) = delete;
    std::string link_;
};

TEST(KIVUnpack, ALinkOfAMembersNameIsReplacedNeverFollowed) {
    const struct {
        const char* what;
        bool targetExists;
    } cases[] = {{"a link to a file outside", true}, {"a dangling link", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        UnpackCase c;
        fs::create_directories(c.work / "outside");
        WriteBytes(c.work / "outside/evil.txt", "outside");
        const std::string link = c.destination + static_cast<char>(fs::path::preferred_separator) + "evil.txt";
        {
            // The link lives only inside this block, so its path is removed before the outside
            // folder is checked.
            MemberLink made(link, c.work / "outside/evil.txt");
            // With the target removed the link dangles, and writing through it would create
            // outside/evil.txt.
            if (!test.targetExists) fs::remove(c.work / "outside/evil.txt");
            EXPECT_TRUE(c.Unpack(BuildArchiveBytes({{"evil.txt", ZlibStream("member")}})));
            // The member must replace the link with a regular file in dest instead of writing
            // through it.
            EXPECT_FALSE(fs::is_symlink(link));
            EXPECT_EQ(ReadBytes(link), "member");
        }
        // The outside folder is unchanged: its file keeps its content, or stays absent for the
        // dangling link.
        EXPECT_EQ(FolderEntries(c.work / "outside"), test.targetExists ? std::vector<std::string>{"evil.txt"} : std::vector<std::string>{});
        if (test.targetExists) {
            EXPECT_EQ(ReadBytes(c.work / "outside/evil.txt"), "outside");
        }
        fs::remove_all(c.work / "outside");
    }
}

#endif

TEST(NewTempFileName, MakesAnEmptyBVKFileOrAnswersZero) {
    WorkFolder work;
    const std::string name = NewTempFileName();
    // "0" is the failure answer, as the end of this test shows.
    ASSERT_NE(name, "0");
    // rfind with position 0 checks a prefix: the name must be the temporary folder followed by
    // BVK.
    EXPECT_EQ(name.rfind(work.Temp() + "BVK", 0), 0u) << name;
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    // Once the temporary folder is broken, no file can be made and the function answers "0".
    work.BreakTempDirectory();
    EXPECT_EQ(NewTempFileName(), "0");
}

// A member whose file cannot be written is a failure of that member alone: the
// extraction goes on with the next one.
TEST(KIVUnpack, AMemberWhoseFileCannotBeWrittenIsReportedAndTheNextExpanded) {
    UnpackCase c;
    // A folder holds the first member's name: no file can take its place.
    fs::create_directories(c.destination + "/taken");
    EXPECT_TRUE(c.Unpack(BuildArchiveBytes({{"taken", ZlibStream("x")}, {"next.txt", ZlibStream("y")}})));
    EXPECT_EQ(c.ExpandedNames(), std::vector<std::string>{"next.txt"});
    ASSERT_EQ(c.report.notExpanded.size(), 1u);
    EXPECT_EQ(c.report.notExpanded[0].name, "taken");
    // rfind at position 0 checks that the reason starts with this text.
    EXPECT_EQ(c.report.notExpanded[0].reason.rfind("the file could not be written: ", 0), 0u) << c.report.notExpanded[0].reason;
    // failure stays empty because the problem ended only this member, not the extraction.
    EXPECT_TRUE(c.report.failure.empty());
    EXPECT_EQ(FolderEntries(c.destination), (std::vector<std::string>{"next.txt", "taken"}));
    // The folder that held the name is left as it was, empty.
    EXPECT_TRUE(fs::is_empty(c.destination + "/taken"));
}

// A bar whose drawing fails once the second member's data is read: a failure the
// extraction cannot go on from, in the middle of a member.
class BarFailingAtTheSecondMember : public RecordingProgressBar {
public:
    void SetPosition(int position) override {
        // This throws only after two file counts are recorded and a positive position is drawn,
        // which is inside the second member while first.txt is already complete.
        if (fileCounts.size() == 2 && position > 0) throw Exception("the screen went away");
        RecordingProgressBar::SetPosition(position);
    }
};

TEST(KIVUnpack, AFailureThatEndsTheExtractionNamesTheMemberAndTheCause) {
    UnpackCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"first.txt", ZlibStream("one")}, {"second.txt", ZlibStream("two")}}));
    BarFailingAtTheSecondMember bar;
    // The exception ends the run, so the call returns false. The failure text names the member and
    // the message, and the partial second file is removed.
    EXPECT_FALSE(KIVUnpack(c.archive, c.DestinationText(), &bar, &c.report));
    EXPECT_EQ(c.report.failure, "the member second.txt could not be expanded: the screen went away");
    EXPECT_EQ(c.ExpandedNames(), std::vector<std::string>{"first.txt"});
    EXPECT_EQ(FolderEntries(c.destination), std::vector<std::string>{"first.txt"}) << "nothing of the second member stays";
}

#ifdef _WIN32
TEST(KIVUnpack, AnArchiveHeldOpenRaises) {
    UnpackCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"a", ZlibStream("a")}}));
    // Share mode 0 denies any other open of the archive. Unlike a missing archive, which returns
    // false, this makes KIVUnpack throw an Exception.
    HANDLE holder = CreateFileA(c.archive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_THROW(KIVUnpack(c.archive, c.DestinationText(), &c.bar), Exception);
    CloseHandle(holder);
}
#endif

}  // namespace
