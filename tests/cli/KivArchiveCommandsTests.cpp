/*
 * Runs the kiv command line (create, list, test and extract) through test helpers, on archives
 * made from real files or from hand-built bytes. Kiv returns the status and the captured output.
 * KivOnTerminal adds a terminal so the progress bar can be checked, and CancelRequest subclasses
 * stop or break a command partway through. The statuses follow one pattern across the cases here.
 * KivOk means success or --help. KivDamaged, status 1, means a damaged archive, left-out input or
 * a cancel. KivUsage, status 2, means a usage error, unreadable input or an unexpected failure.
 */
#include "cli/Kiv.h"

#include "platform/FileNames.h"

#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "KivRun.h"
#include "MemberPastTheLargestSize.h"
#include "Utf8Locale.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Two input files, one of them in a subfolder, plus a manifest that create stores as restore.ini.
// That makes three members, and db.dat keeps no trace of its subfolder.
TEST(KivCommands, CreateListTestExtractRoundTrip) {
    WorkFolder work;
    std::filesystem::create_directories(work / "in/sub");
    std::filesystem::create_directories(work / "out");
    WriteBytes(work / "in/chat.txt", MakeBytes(30000, 1, true));
    WriteBytes(work / "in/sub/db.dat", MakeBytes(20000, 2, false));
    WriteBytes(work / "manifest.ini", "[WARNING]\r\nREM=x\r\n");
    const std::string archive = work / "backup.kiv";

    KivRun run = Kiv({"create", "--manifest", work / "manifest.ini", archive, work / "in/chat.txt", work / "in/sub/db.dat"});
    ASSERT_EQ(run.status, KivOk) << run.err;
    EXPECT_NE(run.out.find("3 member(s)"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(work / "manifest.ini"), "[WARNING]\r\nREM=x\r\n") << "the user's manifest is never consumed";

    run = Kiv({"list", archive});
    ASSERT_EQ(run.status, KivOk) << run.err;
    EXPECT_NE(run.out.find("\tchat.txt\n"), std::string::npos);
    EXPECT_NE(run.out.find("\trestore.ini\n"), std::string::npos);

    run = Kiv({"test", archive});
    EXPECT_EQ(run.status, KivOk) << run.err;
    EXPECT_EQ(run.out, "OK\tchat.txt\nOK\tdb.dat\nOK\trestore.ini\n");

    run = Kiv({"extract", archive, work / "out"});
    ASSERT_EQ(run.status, KivOk) << run.err;
    EXPECT_EQ(ReadBytes(work / "out/chat.txt"), ReadBytes(work / "in/chat.txt"));
    EXPECT_EQ(ReadBytes(work / "out/db.dat"), ReadBytes(work / "in/sub/db.dat"));
    EXPECT_EQ(ReadBytes(work / "out/restore.ini"), "[WARNING]\r\nREM=x\r\n");
    // After the whole round trip, the work folder's temporary directory must be empty.
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

TEST(KivCommands, CreateNeverReplacesOrConsumesWithoutBeingAsked) {
    WorkFolder work;
    WriteBytes(work / "a.txt", "a");
    WriteBytes(work / "restorebuf.TMP", "a user's own file of the manifest's staging name");
    WriteBytes(work / "old.kiv", "old");

    // Without --force, an existing archive is a usage error and is left untouched.
    EXPECT_EQ(Kiv({"create", work / "old.kiv", work / "a.txt"}).status, KivUsage);
    EXPECT_EQ(ReadBytes(work / "old.kiv"), "old");

    // With --force, a user's file named like the manifest's staging file and a missing file are
    // each left out with a line of their own. a.txt is still archived, but the status becomes
    // KivDamaged.
    const KivRun run = Kiv({"create", "--force", work / "old.kiv", work / "a.txt", work / "restorebuf.TMP", work / "gone.txt"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("left out " + (work / "restorebuf.TMP")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("left out " + (work / "gone.txt")), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(work / "restorebuf.TMP"), "a user's own file of the manifest's staging name");
    // A listing line is the stored size, a tab and the name, so the old archive now holds only
    // a.txt.
    EXPECT_EQ(Kiv({"list", work / "old.kiv"}).out, "9\ta.txt\n");
}

// Stopped at the next file (Ctrl+C), create keeps the old archive and extract the
// members it expanded, whole; neither leaves a file of its own, and both end with status 1.
TEST(KivCommands, AStoppedCreateOrExtractEndsWithStatusOneAndLeavesNothingOfItsOwn) {
    WorkFolder work;
    std::filesystem::create_directories(work / "out");
    const std::vector<std::string> names{"a.txt", "b.txt", "c.txt"};
    std::vector<std::string> args{"create", "--force", work / "old.kiv"};
    for (unsigned i = 0; i < names.size(); ++i) {
        WriteBytes(work / names[i], MakeBytes(5000, i, true));
        args.push_back(work / names[i]);
    }
    WriteBytes(work / "old.kiv", "the old archive");
    // CancelAfterFiles is given 2. The extract half below shows the command stopping after two
    // members.
    CancelAfterFiles stopCreate(2);
    KivRun run = Kiv(args, nullptr, &stopCreate);
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kiv: cancelled; no archive was written to " + (work / "old.kiv") + ", which was kept as it was\n");
    EXPECT_EQ(ReadBytes(work / "old.kiv"), "the old archive");
    // No partial archive or staging file is left beside old.kiv. "tmp" is the work folder's
    // temporary directory, checked empty on the next line.
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "old.kiv", "out", "tmp"}));
    EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{});

    // Writes the archive in full this time, so the extract half has three members to stop among.
    ASSERT_EQ(Kiv(args).status, KivOk);
    CancelAfterFiles stopExtract(2);
    run = Kiv({"extract", work / "old.kiv", work / "out"}, nullptr, &stopExtract);
    EXPECT_EQ(run.status, KivDamaged);
    // The message gives the number of members written and names the target folder with a trailing
    // path delimiter.
    EXPECT_EQ(run.err, "kiv: extraction of " + (work / "old.kiv") + " cancelled; 2 member(s) had been expanded into " +
                           (work / "out") + PathDelimiter + "\n");
    EXPECT_EQ(FolderEntries(work / "out"), (std::vector<std::string>{"a.txt", "b.txt"})) << "no file of c.txt, no private folder";
    for (const std::string name : {"a.txt", "b.txt"}) EXPECT_EQ(ReadBytes(work / ("out/" + name)), ReadBytes(work / name));
}

// A user whose wish to stop cannot even be asked for: the failure no command expects.
class CancelOutOfMemory : public CancelRequest {
public:
    // Throwing from Requested puts an unexpected exception inside the command itself. The command
    // must report it once, as lack of memory.
    bool Requested() override { throw std::bad_alloc(); }
};

TEST(KivCommands, AFailureNoCommandExpectsIsToldOnceAndEndsWithStatusTwo) {
    WorkFolder work;
    WriteBytes(work / "a.txt", "a");
    CancelOutOfMemory cancel;
    const KivRun run = Kiv({"create", work / "out.kiv", work / "a.txt"}, nullptr, &cancel);
    // An unexpected failure ends with KivUsage, the same status as a usage error, and no output
    // archive is left.
    EXPECT_EQ(run.status, KivUsage);
    EXPECT_EQ(run.err, "kiv: There is not enough memory\n");
    EXPECT_FALSE(FileExists(work / "out.kiv"));
}

TEST(KivCommands, DamagedArchivesAreNamedAndFail) {
    WorkFolder work;
    std::filesystem::create_directories(work / "out");
    const std::string good = ZlibStream(MakeBytes(5000, 3, true));
    // The members are a sound stream, the same stream cut to 100 bytes, and a name that climbs out
    // of the target folder. test marks the last two BAD, and extract writes only fine.txt.
    WriteBytes(work / "bad.kiv", BuildArchiveBytes({{"fine.txt", good}, {"cut.txt", good.substr(0, 100)}, {"..\\evil", good}}));

    KivRun run = Kiv({"test", work / "bad.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_EQ(run.out, "OK\tfine.txt\nBAD\tcut.txt\nBAD\t..\\evil\n");

    run = Kiv({"extract", work / "bad.kiv", work / "out"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_EQ(FolderEntries(work / "out"), std::vector<std::string>{"fine.txt"});
    EXPECT_NE(run.err.find("not expanded cut.txt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not expanded ..\\evil"), std::string::npos) << run.err;

    // Cutting the archive at 60 bytes ends it inside a member, so even list fails.
    WriteBytes(work / "short.kiv", BuildArchiveBytes({{"a", good}, {"b", good}}).substr(0, 60));
    run = Kiv({"list", work / "short.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("ends before its last member is complete"), std::string::npos) << run.err;
}

TEST(KivCommands, ControlBytesOfMemberNamesNeverReachTheTerminal) {
    WorkFolder work;
    // The name carries ESC and CR. Both come out as "?", and the error text must not contain ESC
    // either.
    WriteBytes(work / "escape.kiv", BuildArchiveBytes({{"a\x1b[2Jb\r", ZlibStream("x")}}));
    EXPECT_EQ(Kiv({"list", work / "escape.kiv"}).out, "9\ta?[2Jb?\n");
    const KivRun run = Kiv({"test", work / "escape.kiv"});
    EXPECT_EQ(run.out, "BAD\ta?[2Jb?\n");
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST(KivCommands, TestChecksTheFramingAsThePackerWritesIt) {
    WorkFolder work;
    std::filesystem::create_directories(work / "out");
    // Each damaged copy differs from the sound archive in a single byte, so each framing problem
    // is tested on its own.
    const std::string sound = BuildArchiveBytes({{"a.txt", ZlibStream("alpha")}, {"b.txt", ZlibStream("beta")}, {"c.txt", ZlibStream("gamma")}});
    std::string lowered = sound;
    lowered[5] = 1;  // the first header's count: 1 instead of 3
    std::string magic = sound;
    magic[0] = 'X';
    std::string separator = sound;
    separator[17 + 5] = 'Z';  // after the first name
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;  // empty for a sound archive
        std::size_t extracted;
    } cases[] = {
        {"sound", sound, "", 3},
        {"a count that hides members", lowered, "the member count hides members", 1},
        {"trailing bytes", sound + "junk", "4 bytes follow the last member", 3},
        {"a damaged magic", magic, "does not begin KIV 01 00", 3},
        {"a damaged separator", separator, "is not 00 00", 3},
        {"a file of zeros", std::string(4096, '\0'), "announces no members", 0},
        {"not an archive", "This is a text file, not an archive at all.\n", "does not begin KIV 01 00", 0},
        {"an empty file", "", "the file is empty", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(work / "x.kiv", c.bytes);
        const KivRun run = Kiv({"test", work / "x.kiv"});
        // An empty problem marks the sound case, the only one expected to pass.
        const bool sound = std::string(c.problem).empty();
        EXPECT_EQ(run.status, sound ? KivOk : KivDamaged) << run.err;
        if (!sound) {
            EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        }
        // Extraction reads what the walk finds, as it always has.
        std::filesystem::remove_all(work / "out");
        std::filesystem::create_directories(work / "out");
        Kiv({"extract", work / "x.kiv", work / "out"});
        // The count shows how far extract reads. A lowered count stops it after one member.
        // Trailing bytes, a damaged magic or a damaged separator still give all three members, and
        // the files that are not archives give none.
        EXPECT_EQ(FolderEntries(work / "out").size(), c.extracted);
    }
}

TEST(KivCommands, ListShowsStoredAndWithVExpandedSizes) {
    WorkFolder work;
    const std::string text = MakeBytes(10000, 4, true);
    const std::string stream = ZlibStream(text);
    WriteBytes(work / "x.kiv", BuildArchiveBytes({{"text.txt", stream}, {"cut.txt", stream.substr(0, 10)}}));
    // Without -v, a line holds the stored size and the name. With -v, the expanded size sits
    // between them, and "-" marks a member that cannot be expanded in full.
    EXPECT_EQ(Kiv({"list", work / "x.kiv"}).out, std::to_string(stream.size()) + "\ttext.txt\n10\tcut.txt\n");
    const KivRun run = Kiv({"list", "-v", work / "x.kiv"});
    EXPECT_EQ(run.status, KivOk);
    EXPECT_EQ(run.out, std::to_string(stream.size()) + "\t10000\ttext.txt\n10\t-\tcut.txt\n");
}

// On a terminal, extract shows one bar for the whole archive: percentages that only grow,
// from 0 to 100, ended on a line of their own; what else it says follows as it does
// without a terminal. Members of some 300 KB each move the bar many times.
TEST(KivCommands, ExtractShowsOneBarForTheWholeArchiveOnItsOwnLine) {
    WorkFolder work;
    const std::string sound = ZlibStream(MakeBytes(300000, 5, false));
    const struct {
        const char* what;
        std::vector<MemberBytes> members;
    } cases[] = {
        {"sound members", {{"a.bin", sound}, {"b.bin", ZlibStream(MakeBytes(300000, 6, false))}, {"c.bin", sound}}},
        {"a damaged member between", {{"a.bin", sound}, {"cut.bin", sound.substr(0, 200000)}, {"c.bin", sound}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(work / "x.kiv", BuildArchiveBytes(c.members));
        for (const char* folder : {"plain", "terminal"}) {
            std::filesystem::remove_all(work / folder);
            std::filesystem::create_directories(work / folder);
        }
        std::ostringstream plainShown;
        // The plain run sends both output streams into one string. That string is the reference
        // for everything after the bar.
        const int plainStatus = RunKiv({"extract", work / "x.kiv", work / "plain"}, plainShown, plainShown, false);
        const KivShown run = KivOnTerminal({"extract", work / "x.kiv", work / "terminal"});
        EXPECT_EQ(run.status, plainStatus);
        // The bar is everything up to the first newline; what follows must match the plain run.
        const std::size_t lineEnd = run.shown.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << run.shown;
        std::string rest = run.shown.substr(lineEnd + 1);
        const std::string terminalFolder = work / "terminal";
        // Only the target folder differs between the two runs, so its path is swapped before
        // comparing.
        rest.replace(rest.find(terminalFolder), terminalFolder.size(), work / "plain");
        EXPECT_EQ(rest, plainShown.str());

        std::vector<int> percents;
        std::istringstream bar(run.shown.substr(0, lineEnd));
        // Steps of the bar are separated by carriage returns. Splitting on '\r' gives one
        // percentage per step, and an empty piece, such as one before a leading '\r', is skipped.
        for (std::string step; std::getline(bar, step, '\r');) {
            if (step.empty()) continue;
            ASSERT_EQ(step.back(), '%') << step;
            percents.push_back(std::stoi(step));
        }
        // At least ten steps show that the bar moves within members, not once per member.
        ASSERT_GE(percents.size(), 10u) << run.shown;
        EXPECT_EQ(percents.front(), 0);
        EXPECT_EQ(percents.back(), 100);
        // With greater_equal, adjacent_find finds any pair that fails to rise, so finding none
        // means the values strictly increase. For example, 0, 5, 5 would fail.
        EXPECT_TRUE(std::adjacent_find(percents.begin(), percents.end(), std::greater_equal<int>()) == percents.end())
            << "the bar only grows: " << run.shown.substr(0, lineEnd);
    }
}

// Sound zlib data that expand to one byte more than the largest member make a damaged
// member: every command that expands it stops there, and none writes any of it. The
// largest size here is a small one, not a multiple of the 1 MiB pieces the zero streams
// are made of; kiv_full_size_tests runs the commands at the program's own.
TEST(KivCommands, AMemberExpandingPastTheLargestSizeIsDamaged) {
    // The second argument sets the largest size. The full-size suite passes std::nullopt to use
    // the program's own.
    ExpectCommandsStopPastTheLargestSize({"test", "list", "extract"}, 3 * 1024 * 1024 + 5);
}

// Windows shows member names byte for byte, with every control byte as "?"; the native
// kiv reads them in code page 1252 (the default) and shows them in the locale's UTF-8,
// where a letter's bytes may lie in 0x80 to 0x9F and must stay as they are.
TEST(KivCommands, NamesAreShownWithoutAnyTerminalControl) {
    // A byte from 0x80 to 0x9F is a C1 control when shown byte for byte, so it becomes "?". Read
    // in code page 1252, several of those bytes are printable characters whose UTF-8 form must
    // pass through. Bytes that 1252 leaves undefined stay "?" either way.
    const struct {
        std::string name;
        std::string shownByteForByte;
        std::string shownFromCodePage1252;
    } cases[] = {
        {"a\x1b[2Jb", "a?[2Jb", "a?[2Jb"},
        {"c1\x9b" "31m", "c1?31m", "c1\u203A" "31m"},
        {"c1\x85", "c1?", "c1\u2026"},
        {"del\x7f", "del?", "del?"},
        {"utf8 c1 \xC2\x9B" "31m", "utf8 c1 ?31m", "utf8 c1 \u00C2\u203A" "31m"},
        {"M\xC3\xBCller.txt", "M\xC3\xBCller.txt", "M\u00C3\u00BCller.txt"},
        {"cp1252 M\xFCller.txt", "cp1252 M\xFCller.txt", "cp1252 M\u00FCller.txt"},
        {"euro \x80", "euro ?", "euro \u20AC"},
        {"undefined in 1252 \x81\x9B", "undefined in 1252 ??", "undefined in 1252 ??"},
    };
#ifndef _WIN32
    // Outside Windows, names are shown converted to UTF-8, so the expected text only matches under
    // a UTF-8 locale.
    const Utf8Locale locale;
    ASSERT_TRUE(locale.IsReady());
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownByteForByte);
        WorkFolder work;
        WriteBytes(work / "x.kiv", BuildArchiveBytes({{c.name, ZlibStream("x")}}));
#ifdef _WIN32
        EXPECT_EQ(Kiv({"list", work / "x.kiv"}).out, "9\t" + c.shownByteForByte + "\n");
#else
        EXPECT_EQ(Kiv({"list", work / "x.kiv"}).out, "9\t" + c.shownFromCodePage1252 + "\n");
#endif
    }
}

TEST(KivCommands, CreateReadsListsFromAFileAndFromStandardInput) {
    WorkFolder work;
    std::vector<std::string> names;
    std::string list;
    // 300 names containing spaces, odd ones ending in CRLF and even ones in LF, with a blank line
    // after name 150. Both list forms must read whole lines, drop the CR and skip the blank line.
    for (int i = 0; i < 300; ++i) {
        names.push_back("file " + std::to_string(i) + ".txt");
        WriteBytes(work / names.back(), "contents " + std::to_string(i));
        list += (work / names.back()) + (i % 2 ? "\r\n" : "\n");
        if (i == 150) list += "\n";
    }
    WriteBytes(work / "list.txt", list);
    const std::string fromFile = work / "from-file.kiv";
    KivRun run = Kiv({"create", fromFile, "@" + (work / "list.txt")});
    ASSERT_EQ(run.status, KivOk) << run.err;
    const std::string fromInput = work / "from-input.kiv";
    // The second argument feeds the same text as standard input, read because of the "-".
    run = Kiv({"create", fromInput, "-"}, &list);
    ASSERT_EQ(run.status, KivOk) << run.err;
    // Both archives must be byte-identical, so a list from a file and a list from standard input
    // are read the same way.
    EXPECT_EQ(ReadBytes(fromFile), ReadBytes(fromInput));
    const std::string listed = Kiv({"list", fromFile}).out;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 300);
    EXPECT_NE(listed.find("\tfile 299.txt\n"), std::string::npos);

    EXPECT_EQ(Kiv({"create", work / "x.kiv", "@" + (work / "no such list")}).status, KivUsage);
    // With no standard input given, "-" is a usage error. Neither failed create leaves x.kiv
    // behind.
    EXPECT_EQ(Kiv({"create", work / "x.kiv", "-"}).status, KivUsage) << "no standard input given";
    EXPECT_FALSE(std::filesystem::exists(work / "x.kiv"));
}

#ifndef _WIN32
TEST(KivCommands, PipesAreRefusedWithAReason) {
    WorkFolder work;
    // A FIFO is not a regular file. create leaves it out as it would a missing file, but list and
    // test refuse it as the archive with a usage error.
    ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0600), 0);
    WriteBytes(work / "a.txt", "a");
    KivRun run = Kiv({"create", work / "x.kiv", work / "fifo", work / "a.txt"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("left out " + (work / "fifo") + ": it is not a regular file"), std::string::npos) << run.err;
    for (const char* command : {"list", "test"}) {
        run = Kiv({command, work / "fifo"});
        EXPECT_EQ(run.status, KivUsage) << command;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}
#endif

TEST(KivCommands, UsageErrorsAndUnreadableInput) {
    WorkFolder work;
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, KivUsage},
        {{"--help"}, KivOk},
        {{"frobnicate"}, KivUsage},
        {{"create", work / "x.kiv"}, KivUsage},
        {{"create", "--bogus", work / "x.kiv", work / "y"}, KivUsage},
        {{"list"}, KivUsage},
        {{"list", work / "missing.kiv"}, KivUsage},
        {{"test", work / "missing.kiv"}, KivUsage},
        {{"extract", work / "missing.kiv", work.Path()}, KivUsage},
        {{"extract", work / "missing.kiv"}, KivUsage},
    };
    // Each case checks the status. Every usage error must also be exactly one line on the error
    // stream.
    for (const auto& c : cases) {
        const KivRun run = Kiv(c.args);
        EXPECT_EQ(run.status, c.status) << (c.args.empty() ? "" : c.args[0]);
        if (c.status == KivUsage) {
            EXPECT_FALSE(run.err.empty());
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one clear line: " << run.err;
        }
    }
    WriteBytes(work / "a.kiv", "");
    // An archive file exists here, but a target folder that does not exist still makes extract a
    // usage error.
    EXPECT_EQ(Kiv({"extract", work / "a.kiv", work / "no such folder"}).status, KivUsage);
}

}  // namespace
