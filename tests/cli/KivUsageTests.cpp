// What a shell user expects of kiv: each command's usage on asking, the version, and
// a plain word about the commands that only the Windows kiv has.
#include "cli/Kiv.h"

#include "KivRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

#ifdef _WIN32
// The Windows build also has backup and restore; other builds refuse them, as the test at the end
// shows.
const std::vector<std::string> Commands = {"create", "list", "test", "extract", "clean", "backup", "restore"};
#else
const std::vector<std::string> Commands = {"create", "list", "test", "extract", "clean"};
#endif

// The lines of a text, line ends kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops the '\n', so it is added back. Each line then matches in the whole help only
    // where it ends a line there; a last line without '\n' gains one too.
    for (std::string line; std::getline(stream, line);) lines.push_back(line + "\n");
    return lines;
}

// A command's usage is its part of the whole help, word for word, naming no other command.
TEST(KivUsage, EachCommandShowsItsOwnPartOfTheHelp) {
    const KivRun whole = Kiv({"--help"});
    ASSERT_EQ(whole.status, KivOk);
    for (const std::string& command : Commands) {
        SCOPED_TRACE(command);
        const KivRun usage = Kiv({command, "--help"});
        EXPECT_EQ(usage.status, KivOk);
        EXPECT_EQ(usage.err, "");
        // rfind with position 0 is a starts-with test: the usage must open with "  kiv <command>
        // ".
        EXPECT_EQ(usage.out.rfind("  kiv " + command + " ", 0), 0u) << usage.out;
        for (const std::string& line : Lines(usage.out)) {
            EXPECT_NE(whole.out.find(line), std::string::npos) << "not in kiv --help: " << line;
        }
        for (const std::string& other : Commands) {
            if (other != command) {
                // The trailing space limits the check to the "kiv <command> " form that starts a
                // usage line.
                EXPECT_EQ(usage.out.find("kiv " + other + " "), std::string::npos) << usage.out;
            }
        }
    }
}

TEST(KivUsage, EveryWayOfAskingGivesTheSameUsage) {
    const std::string usage = Kiv({"list", "--help"}).out;
    // Pinning the exact list usage text gives every other way of asking a known value to match.
    ASSERT_EQ(usage, "  kiv list [-v] ARCHIVE        member names and stored sizes; -v adds expanded sizes\n");
    // Covers -h, --help after other arguments, help before the command, the word help, and a
    // global option before the command.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list", "-h"},
             {"list", "-v", "backup.kiv", "--help"},
             {"--help", "list"},
             {"-h", "list"},
             {"help", "list"},
             {"--code-page", "1251", "list", "--help"},
         }) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const KivRun run = Kiv(args);
        EXPECT_EQ(run.status, KivOk);
        EXPECT_EQ(run.out, usage);
    }
    // help with no command gives the whole help.
    EXPECT_EQ(Kiv({"help"}).out, Kiv({"--help"}).out);
}

TEST(KivUsage, HelpForACommandKivLacksIsAUsageError) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"frobnicate", "--help"}, {"--help", "frobnicate"}}) {
        const KivRun run = Kiv(args);
        EXPECT_EQ(run.status, KivUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kiv: unknown command frobnicate (kiv --help explains the commands)\n");
    }
}

TEST(KivUsage, VersionIsTheProducts) {
    const KivRun run = Kiv({"--version"});
    EXPECT_EQ(run.status, KivOk);
    EXPECT_EQ(run.out, "kiv 2.30\n");
    EXPECT_EQ(run.err, "");
}

#ifdef _WIN32
// What backup and restore share is shown with each of them.
TEST(KivUsage, BackupAndRestoreTellOfFilesHeldOpen) {
    for (const char* command : {"backup", "restore"}) {
        // The "\n  SECONDS" in the string also pins where that help line breaks.
        EXPECT_NE(Kiv({command, "--help"}).out.find("--wait-for-unlock waits up to\n  SECONDS"), std::string::npos) << command;
    }
}
#else
TEST(KivUsage, BackupAndRestoreAreOnlyInTheWindowsKiv) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"backup", "--icq-dir", "icq", "backup.kiv"},
             {"restore", "backup.kiv"},
             {"backup", "--help"},
             {"--help", "restore"},
         }) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const KivRun run = Kiv(args);
        // In the "--help restore" form the command is the second argument.
        const std::string command = args[0] == "--help" ? args[1] : args[0];
        EXPECT_EQ(run.status, KivUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kiv: " + command +
                               " exists only in kiv.exe, the kiv for Windows (it runs under Wine too): it works on "
                               "an ICQ installation through the Windows registry\n");
    }
}
#endif

}  // namespace
