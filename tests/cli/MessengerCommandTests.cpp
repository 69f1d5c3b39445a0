/*
 * Tests kiv backup against a small messenger installation laid out by the KivBackupTest fixture.
 * The tests check the archive's members and restore.ini manifest, how files left out or stored
 * under another name are reported on standard error, and the exit status of each outcome. They
 * also check that a failed, stopped or empty run keeps an existing archive and leaves the
 * temporary folder empty. The fixture declares its WorkFolder before its ProgramStateGuard, so
 * program state is restored first. The installation is named with --icq-dir or found through the
 * ICQPath value set with MessengerRegistry. Files are held open with FileStream, runs are stopped
 * part way with CancelAfterFiles, and the last test runs through KivOnTerminal to see the progress
 * bars.
 */
#include "backup/BackupLeftOut.h"
#include "messenger/Globals.h"
#include "platform/CodePageNames.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "CancelAfterFiles.h"
#include "KivRun.h"
#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WideNames.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// A messenger installation: the program file, chats in two levels, a 2000a database
// and bookmarks.
class KivBackupTest : public ::testing::Test {
protected:
    // Folders are created before the files below are written into them; ICQ.exe marks the folder
    // as an installation.
    void SetUp() override {
        for (const char* folder : {"ICQ\\Chats\\Old", "ICQ\\2000a", "ICQ\\Bookmark"}) fs::create_directories(work / folder);
        WriteBytes(work / "ICQ\\ICQ.exe", "MZ");
        for (const auto& [name, bytes] : files) WriteBytes(work / ("ICQ\\" + name), bytes);
    }

    WorkFolder work;
    // Declared after the work folder: put back before that folder is removed.
    ProgramStateGuard programState;
    const std::string icq = work / "ICQ";
    // The order matters: tests read the first three entries by index as the chat and database
    // files, and the fourth is the only bookmark. Their sizes (11, 30000 and 20000 bytes for the
    // first three) make up the "bytes in" sum.
    const std::vector<std::pair<std::string, std::string>> files{
        {"Chats\\alice.txt", "hello alice"},
        {"Chats\\Old\\bob.txt", MakeBytes(30000, 1, true)},
        {"2000a\\123456.dat", MakeBytes(20000, 2, false)},
        {"Bookmark\\site.url", "[InternetShortcut]"},
    };
};

TEST_F(KivBackupTest, BacksUpAnInstallationThatKivReadsBack) {
    const std::string archive = work / "backup.kiv";
    // Chats and contacts without bookmarks give four members: the two chats, the 2000a database
    // and restore.ini.
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", "--contacts", archive});
    EXPECT_EQ(backup.status, KivOk) << backup.err;
    EXPECT_NE(backup.out.find("4 member(s)"), std::string::npos) << backup.out;
    // "bytes out" must equal the archive's size on disk.
    EXPECT_NE(backup.out.find(std::to_string(fs::file_size(archive)) + " bytes out"), std::string::npos) << backup.out;
    EXPECT_TRUE(FolderEntries(work.Temp()).empty()) << "the staged manifest is cleaned up";

    const KivRun list = Kiv({"list", archive});
    ASSERT_EQ(list.status, KivOk) << list.err;
    // list prints one line per member.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 4);
    EXPECT_NE(list.out.find("\trestore.ini\n"), std::string::npos);
    EXPECT_EQ(list.out.find("site.url"), std::string::npos) << "bookmarks were not chosen";

    fs::create_directories(work / "out");
    const KivRun extract = Kiv({"extract", archive, work / "out"});
    ASSERT_EQ(extract.status, KivOk) << extract.err;
    // Extraction flattens folders, so bob.txt from Chats\Old lands beside alice.txt.
    EXPECT_EQ(FolderEntries(work / "out"), (std::vector<std::string>{"123456.dat", "alice.txt", "bob.txt", "restore.ini"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadBytes(work / ("out\\" + ExtractFileName(files[i].first))), files[i].second) << files[i].first;
    const std::string manifest = ReadBytes(work / "out\\restore.ini");
    EXPECT_NE(manifest.find("[Chats]"), std::string::npos);
    // The manifest has one section per source folder, with CRLF line ends and numbered FilenameN
    // keys.
    EXPECT_NE(manifest.find("[2000a]\r\nFilename0=123456.dat\r\n"), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("[Bookmark]"), std::string::npos);
    // What went in: the three files and the manifest.
    EXPECT_NE(backup.out.find(std::to_string(11 + 30000 + 20000 + manifest.size()) + " bytes in"), std::string::npos)
        << backup.out;
}

// Stopped at the next file (Ctrl+C), a backup keeps the old archive, leaves nothing of
// its own and ends with status 1.
TEST_F(KivBackupTest, AStoppedBackupKeepsTheOldArchiveAndEndsWithStatusOne) {
    const std::string archive = work / "backup.kiv";
    WriteBytes(archive, "the old archive");
    // Kiv passes this cancel to backup, which asks it at each file.
    CancelAfterFiles stop(2);
    const KivRun run = Kiv({"backup", "--icq-dir", icq, "--chats", "--force", archive}, nullptr, &stop);
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("kiv: Warning: The backup was cancelled; no backup was written."), std::string::npos) << run.err;
    // The second search starts past the first hit, so npos means the message appears exactly once.
    EXPECT_EQ(run.err.find("no backup was written", run.err.find("no backup was written") + 1), std::string::npos)
        << "told once: " << run.err;
    EXPECT_EQ(run.err.find("left out"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(archive), "the old archive");
    // Beside what the fixture and test made there is only tmp, so no partial archive was left
    // behind.
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"ICQ", "backup.kiv", "tmp"}));
    EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{});
}

TEST_F(KivBackupTest, FindsTheInstallationThroughTheRegistry) {
    MessengerRegistry messenger;
    // The path is stored with a trailing backslash.
    messenger.SetText("ICQPath", icq + "\\");
    // Without --icq-dir, backup takes the installation from the registry.
    const KivRun backup = Kiv({"backup", "--bookmarks", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivOk) << backup.err;
    EXPECT_EQ(ICQDirectory, icq) << "the directory in the list's form, without the backslash";
    const KivRun list = Kiv({"list", work / "b.kiv"});
    EXPECT_NE(list.out.find("\tsite.url\n"), std::string::npos) << list.out;
}

TEST_F(KivBackupTest, RefusesWithoutAnInstallation) {
    fs::create_directories(work / "not icq");
    const struct {
        std::vector<std::string> args;
        // "(empty)" creates the key with no value; any other text is stored as ICQPath.
        std::string registryPath;  // empty: no key at all
        const char* told;
    } cases[] = {
        {{"backup", "--chats", work / "x.kiv"}, "", "--icq-dir"},
        {{"backup", "--chats", work / "x.kiv"}, "(empty)", "ICQPath is missing or empty"},
        {{"backup", "--chats", work / "x.kiv"}, work / "not icq", "holds no ICQ.exe"},
        {{"backup", "--icq-dir", work / "not icq", "--chats", work / "x.kiv"}, "", "holds no ICQ.exe"},
        {{"backup", "--icq-dir", work / "missing", "--chats", work / "x.kiv"}, "", "holds no ICQ.exe"},
    };
    for (const auto& c : cases) {
        // A new registry for each case, so one case's key never serves the next.
        MessengerRegistry fresh;
        if (c.registryPath == "(empty)") fresh.Key();
        else if (!c.registryPath.empty()) fresh.SetText("ICQPath", c.registryPath);
        const KivRun run = Kiv(c.args);
        EXPECT_EQ(run.status, KivUsage) << c.told;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    }
    // No refusal created the archive.
    EXPECT_FALSE(FileExists(work / "x.kiv"));
}

TEST_F(KivBackupTest, RefusesBadRequests) {
    WriteBytes(work / "exists.kiv", "old");
    const struct {
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {{"backup", "--icq-dir", icq, "--chats"}, "one archive name"},
        {{"backup", "--icq-dir", icq, "--chats", "a.kiv", "b.kiv"}, "one archive name"},
        {{"backup", "--chats", "--icq-dir"}, "--icq-dir needs a folder"},
        {{"backup", "--icq-dir", icq, "--chats", "--everything", work / "x.kiv"}, "unknown option --everything"},
        {{"backup", "--icq-dir", icq, "--chats", work / "exists.kiv"}, "add --force"},
        {{"backup", "--icq-dir", icq, "--chats", work.Path()}, "is a folder"},
    };
    for (const auto& c : cases) {
        const KivRun run = Kiv(c.args);
        EXPECT_EQ(run.status, KivUsage) << c.told;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    }
    // None of the refusals touched the existing archive.
    EXPECT_EQ(ReadBytes(work / "exists.kiv"), "old");

    // --force overwrites an existing archive.
    const KivRun forced = Kiv({"backup", "--icq-dir", icq, "--chats", "--force", work / "exists.kiv"});
    EXPECT_EQ(forced.status, KivOk) << forced.err;
    EXPECT_NE(ReadBytes(work / "exists.kiv"), "old");
}

// Every file left out is named with its reason, and every file stored under a name of its
// own with that name.
TEST_F(KivBackupTest, NamesEveryFileLeftOutOrRenamed) {
    // A bookmark with a chat's name clashes once folders are flattened, so it is stored as "alice
    // 2.txt".
    WriteBytes(work / "ICQ\\Bookmark\\alice.txt", "a bookmark named like a chat");
    // Keeping the database open makes backup leave it out.
    FileStream messengerHoldsIt(work / "ICQ\\2000a\\123456.dat", FileStream::Mode::OpenRead);
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", "--contacts", "--bookmarks", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivDamaged);
    EXPECT_NE(backup.err.find("\n" + icq + "\\2000a\\123456.dat\n    (" + DescribeLeftOutReason(LeftOutReason::HeldOpenInInstallation)),
              std::string::npos) << backup.err;
    // Neither alice.txt appears as left out; the renamed one is listed only with its new name.
    for (const char* folder : {"Chats", "Bookmark"})
        EXPECT_EQ(backup.err.find("\n" + icq + "\\" + folder + "\\alice.txt\n    ("), std::string::npos) << backup.err;
    EXPECT_NE(backup.err.find("\n" + icq + "\\Bookmark\\alice.txt\n    as alice 2.txt"), std::string::npos) << backup.err;
    const std::string leftOutTold = "These files were left out of your ICQ backup:";
    // find equal to rfind means the header appears at most once.
    EXPECT_EQ(backup.err.find(leftOutTold), backup.err.rfind(leftOutTold)) << "told once: " << backup.err;
    EXPECT_NE(backup.out.find("5 member(s)"), std::string::npos) << backup.out;  // alice, bob, site, alice 2, manifest
}

// The scan reads names in UTF-16: a file the code page cannot name is reported as such,
// never as missing, and the backup goes on without it.
TEST_F(KivBackupTest, NamesAFileWhoseNameTheCodePageCannotWrite) {
    // The chosen name must be one the system code page cannot write, so other code pages skip the
    // test.
    if (GetACP() != 1252) GTEST_SKIP() << "the name is chosen for code page 1252; this system has " << GetACP();
    // The file is created under a UTF-16 name, so it exists although the code page cannot name it.
    ASSERT_TRUE(WriteWideNamedFile(WideText(icq) + L"\\Chats\\\u65E5\u672C.txt", "nihon"));
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivDamaged);
    // Each of the two characters the code page lacks is expected to show as '?'.
    EXPECT_NE(backup.err.find("\n" + icq + "\\Chats\\??.txt\n    (" +
                              DescribeLeftOutReason(LeftOutReason::NameNotRepresentable) + ": " + NotInSystemCodePage() + ")"),
              std::string::npos) << backup.err;
    EXPECT_EQ(backup.err.find("does not exist"), std::string::npos) << backup.err;
    EXPECT_NE(backup.out.find("3 member(s)"), std::string::npos) << backup.out;  // alice, bob, manifest
}

TEST_F(KivBackupTest, AForcedBackupThatFailsKeepsTheOldArchive) {
    WriteBytes(work / "b.kiv", "a good older backup");
    // The system names a temporary folder, but there is none to stage the manifest in.
    const std::string missing = work / "missing\\";
    SetEnvironmentVariableA("TMP", missing.c_str());
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", "--force", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivDamaged);
    EXPECT_NE(backup.err.find("Cannot create a folder of its own in " + missing), std::string::npos) << backup.err;
    EXPECT_NE(backup.err.find("Your previous backup " + work / "b.kiv" + " was kept as it was."), std::string::npos) << backup.err;
    EXPECT_EQ(backup.err.find("Cannot create"), backup.err.rfind("Cannot create")) << "told once: " << backup.err;
    EXPECT_EQ(ReadBytes(work / "b.kiv"), "a good older backup");
    // No partial archive or stray folder was left beside the kept one.
    EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"ICQ", "b.kiv", "tmp"}));
}

TEST_F(KivBackupTest, FilesHeldOpenAreWaitedForThenLeftOut) {
    FileStream messengerHoldsIt(work / "ICQ\\2000a\\123456.dat", FileStream::Mode::OpenRead);
    // Only contacts are chosen and the database is held open, so the one member written is the
    // only one left.
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--contacts", "--wait-for-unlock", "1", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivDamaged);
    EXPECT_NE(backup.err.find("could not be read:"), std::string::npos) << backup.err;
    EXPECT_NE(backup.err.find("waiting up to 1 second(s)"), std::string::npos) << backup.err;
    EXPECT_NE(backup.err.find("\n" + icq + "\\2000a\\123456.dat\n    ("), std::string::npos) << backup.err;
    EXPECT_NE(backup.out.find("1 member(s)"), std::string::npos) << backup.out;
    // A notice, not a question kiv cannot ask, and an ending that does not promise a whole backup.
    EXPECT_EQ(backup.err.find("Retry"), std::string::npos) << backup.err;
    EXPECT_EQ(backup.err.find("successfully"), std::string::npos) << backup.err;
    EXPECT_NE(backup.err.find("kiv: Warning: Your ICQ backup has been copied to: " + work / "b.kiv" +
                              "\n\nThese files were left out of your ICQ backup:\n"),
              std::string::npos) << backup.err;
}

// No category named backs up every category, as the help says.
TEST_F(KivBackupTest, NoCategoryNamedBacksUpEveryCategory) {
    // No category option is given.
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, work / "all.kiv"});
    ASSERT_EQ(backup.status, KivOk) << backup.err;
    const KivRun list = Kiv({"list", work / "all.kiv"});
    for (const char* member : {"\talice.txt\n", "\tbob.txt\n", "\t123456.dat\n", "\tsite.url\n", "\trestore.ini\n"})
        EXPECT_NE(list.out.find(member), std::string::npos) << member << list.out;
    const KivRun help = Kiv({"backup", "--help"});
    EXPECT_NE(help.out.find("every category when none is chosen"), std::string::npos) << help.out;
}

// An installation without a file of the chosen categories gives no archive, says why, and
// ends with status 1; an archive already at the name is kept.
TEST_F(KivBackupTest, NothingToBackUpWritesNothing) {
    // With Chats removed, --chats finds nothing to store.
    fs::remove_all(icq + "\\Chats");
    WriteBytes(work / "b.kiv", "an older backup");
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", "--force", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivDamaged);
    EXPECT_NE(backup.err.find("kiv: Warning: There is nothing to back up in " + icq +
                              ": no chats, contact lists or bookmarks were found."),
              std::string::npos) << backup.err;
    EXPECT_EQ(backup.out, "");
    EXPECT_EQ(ReadBytes(work / "b.kiv"), "an older backup");
    // Nothing was staged and left behind in the temporary folder.
    EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{});
}

TEST_F(KivBackupTest, RefusesWhenTheSystemGivesNoTemporaryFolder) {
    // The temporary folder is taken away before the run, so backup must refuse it as a usage error
    // and write no archive.
    work.BreakTempDirectory();
    const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", work / "b.kiv"});
    EXPECT_EQ(backup.status, KivUsage);
    EXPECT_NE(backup.err.find("no folder for temporary files"), std::string::npos) << backup.err;
    EXPECT_FALSE(FileExists(work / "b.kiv"));
}

}  // namespace

// On a terminal each phase has a labelled bar on a line of its own, and every message
// starts a line: the bar's line is ended first.
TEST_F(KivBackupTest, OnATerminalEachPhaseIsLabelledAndMessagesStartALine) {
    // The held database makes the run end with warnings, so messages are mixed in with the
    // progress bars.
    FileStream messengerHoldsIt(work / "ICQ\\2000a\\123456.dat", FileStream::Mode::OpenRead);
    const KivShown run = KivOnTerminal({"backup", "--icq-dir", icq, work / "b.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    // Each label starts with '\r', so the bar is redrawn in place on its line; "Checking the
    // backup" ends its own line.
    for (const char* label : {"\rReading 1 of 5 files ", "\rReading 4 of 5 files ", "\rWriting 1 of 4 files ",
                              "\rChecking the backup\n"})
        EXPECT_NE(run.shown.find(label), std::string::npos) << label << run.shown;
    // Every "kiv: " must open the output or follow a newline; the failure message shows up to 60
    // characters around the hit.
    for (std::size_t at = run.shown.find("kiv: "); at != std::string::npos; at = run.shown.find("kiv: ", at + 1))
        EXPECT_TRUE(at == 0 || run.shown[at - 1] == '\n') << run.shown.substr(at > 20 ? at - 20 : 0, 60);
    EXPECT_NE(run.shown.find("\nkiv: Warning: Your ICQ backup has been copied to: "), std::string::npos) << run.shown;
}
