#include "cli/Kiv.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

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
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

TEST(KivCommands, CreateNeverReplacesOrConsumesWithoutBeingAsked) {
    WorkFolder work;
    WriteBytes(work / "a.txt", "a");
    WriteBytes(work / "restorebuf.TMP", "a user's own file of the manifest's staging name");
    WriteBytes(work / "old.kiv", "old");

    EXPECT_EQ(Kiv({"create", work / "old.kiv", work / "a.txt"}).status, KivUsage);
    EXPECT_EQ(ReadBytes(work / "old.kiv"), "old");

    const KivRun run = Kiv({"create", "--force", work / "old.kiv", work / "a.txt", work / "restorebuf.TMP", work / "gone.txt"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("left out " + (work / "restorebuf.TMP")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("left out " + (work / "gone.txt")), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(work / "restorebuf.TMP"), "a user's own file of the manifest's staging name");
    EXPECT_EQ(Kiv({"list", work / "old.kiv"}).out, "9\ta.txt\n");
}

TEST(KivCommands, DamagedArchivesAreNamedAndFail) {
    WorkFolder work;
    std::filesystem::create_directories(work / "out");
    const std::string good = ZlibStream(MakeBytes(5000, 3, true));
    WriteBytes(work / "bad.kiv", BuildArchiveBytes({{"fine.txt", good}, {"cut.txt", good.substr(0, 100)}, {"..\\evil", good}}));

    KivRun run = Kiv({"test", work / "bad.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_EQ(run.out, "OK\tfine.txt\nBAD\tcut.txt\nBAD\t..\\evil\n");

    run = Kiv({"extract", work / "bad.kiv", work / "out"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_EQ(FolderEntries(work / "out"), std::vector<std::string>{"fine.txt"});
    EXPECT_NE(run.err.find("not expanded cut.txt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not expanded ..\\evil"), std::string::npos) << run.err;

    WriteBytes(work / "short.kiv", BuildArchiveBytes({{"a", good}, {"b", good}}).substr(0, 60));
    run = Kiv({"list", work / "short.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("ends before its last member is complete"), std::string::npos) << run.err;
}

TEST(KivCommands, ControlBytesOfMemberNamesNeverReachTheTerminal) {
    WorkFolder work;
    WriteBytes(work / "escape.kiv", BuildArchiveBytes({{"a\x1b[2Jb\r", ZlibStream("x")}}));
    EXPECT_EQ(Kiv({"list", work / "escape.kiv"}).out, "9\ta?[2Jb?\n");
    const KivRun run = Kiv({"test", work / "escape.kiv"});
    EXPECT_EQ(run.out, "BAD\ta?[2Jb?\n");
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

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
    for (const auto& c : cases) {
        const KivRun run = Kiv(c.args);
        EXPECT_EQ(run.status, c.status) << (c.args.empty() ? "" : c.args[0]);
        if (c.status == KivUsage) {
            EXPECT_FALSE(run.err.empty());
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one clear line: " << run.err;
        }
    }
    WriteBytes(work / "a.kiv", "");
    EXPECT_EQ(Kiv({"extract", work / "a.kiv", work / "no such folder"}).status, KivUsage);
}

}  // namespace
