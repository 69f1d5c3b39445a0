// A restore never costs the user newer data: what it replaces is kept first, can be put
// back, and an interrupted restore is finished or undone.
#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "KivRun.h"
#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "platform/FileNames.h"
#include "platform/WriterLock.h"
#include "restore/InstallationLock.h"
#include "restore/KeptFolders.h"
#include "restore/ReplacedFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <algorithm>
#include <map>
#include <sstream>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Every file below a folder, by its path relative to the folder, with its contents.
Files Tree(const std::string& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path().string());
    return files;
}

void Install(const std::string& root, const Files& files) {
    for (const auto& [path, data] : files) {
        fs::create_directories(fs::path(root + "/" + path).parent_path());
        WriteBytes(root + "/" + path, data);
    }
}

// The name of the one lock file in a folder.
std::string LockFileOf(const std::string& folder) {
    for (const std::string& name : FolderEntries(folder))
        if (IsLockFileName(name)) return name;
    return std::string();
}

// The one folder a restore kept its replaced files in.
std::string KeptFolder(const std::string& parent) {
    const std::vector<std::string> entries = FolderEntries(parent);
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? std::string() : parent + "\\" + entries.front();
}

// A backup of one installation, then the user goes on using it: the restore of the older
// backup keeps what it replaces, and --undo gives back the installation byte for byte.
struct RestoreOverNewerData {
    WorkFolder work;
    ProgramStateGuard programState;
    MessengerRegistry registry;
    const std::string icq = work / "ICQ";
    const std::string archive = work / "backup.kiv";
    const std::string kept = work / "kept";

    explicit RestoreOverNewerData(const Files& installation) {
        Install(icq, installation);
        registry.Key();
        const KivRun backup = Kiv({"backup", "--icq-dir", icq, "--chats", "--contacts", "--bookmarks", archive});
        EXPECT_EQ(backup.status, KivOk) << backup.err;
    }
    KivRun Restore(std::vector<std::string> more = {}, CancelRequest* cancel = nullptr) {
        std::vector<std::string> args = {"restore", "--icq-dir", icq, "--keep-replaced", kept};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(archive);
        return Kiv(args, nullptr, cancel);
    }
};

TEST(KivRestoreKeeps, WhatARestoreReplacesIsKeptAndUndoPutsItBack) {
    const struct {
        const char* layout;
        bool marker99b, marker2000a;
        std::string database;  // where the backed-up database lands, and is then changed
    } cases[] = {
        {"none", false, false, "2000a/1.dat"},
        {"99b", true, false, "DBase/1.dat"},
        {"2000a", false, true, "2000a/1.dat"},
        {"both", true, true, "2000a/1.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"2000a/1.dat", "db"},
                                {"2000a/1.idx", "index"}, {"Bookmark/m.htm", "mark"}});
        if (c.marker99b) r.registry.AddSubkey("99b Database");
        if (c.marker2000a) r.registry.AddSubkey("2000a Database");
        ASSERT_EQ(r.Restore().status, KivOk);
        EXPECT_TRUE(!fs::exists(r.kept) || FolderEntries(r.kept).size() <= 1u);
        fs::remove_all(r.kept);
        // A year of use: newer lines, a changed database and bookmark, a new chat.
        WriteBytes(r.icq + "/Chats/a.txt", "chat a, and a year of newer lines");
        WriteBytes(r.icq + "/" + c.database, "db with new contacts");
        WriteBytes(r.icq + "/Bookmark/m.htm", "mark, changed");
        WriteBytes(r.icq + "/Chats/new.txt", "a chat the backup does not know");
        const Files newer = Tree(r.icq);

        const KivRun restore = r.Restore();
        EXPECT_EQ(restore.status, KivOk) << restore.err;
        const std::string folder = KeptFolder(r.kept);
        // One last line says it all; the question kiv cannot ask is not printed.
        EXPECT_EQ(restore.out, "Restored " + r.archive + " into " + r.icq + ", 3 file(s) replaced, kept in " + folder +
                                   " (kiv restore --undo puts them back)\n");
        EXPECT_EQ(restore.err.find("Do you want to start ICQ"), std::string::npos) << restore.err;
        EXPECT_EQ(restore.err.find(folder), std::string::npos) << "the kept folder is told once: " << restore.err;
        Files keptFiles = Tree(folder);
        keptFiles.erase("restore journal.txt");
        EXPECT_EQ(keptFiles, (Files{{"Chats/a.txt", "chat a, and a year of newer lines"},
                                    {c.database, "db with new contacts"},
                                    {"Bookmark/m.htm", "mark, changed"}}));
        EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");

        const KivRun back = Kiv({"restore", "--undo", folder});
        EXPECT_EQ(back.status, KivOk) << back.err;
        EXPECT_EQ(Tree(r.icq), newer);
        // Undoing again is refused and changes nothing.
        const KivRun again = Kiv({"restore", "--undo", folder});
        EXPECT_EQ(again.status, KivUsage) << again.err;
        EXPECT_EQ(Tree(r.icq), newer);
    }
}

// Stopped at the next file (Ctrl+C) once it has placed one, a restore takes it back,
// leaves no folder of kept files, and ends with status 1.
TEST(KivRestoreKeeps, AStoppedRestorePutsTheInstallationBackAndEndsWithStatusOne) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer");
    fs::remove(r.icq + "/Chats/b.txt");
    const Files before = Tree(r.icq);
    // The two chats and the manifest expanded, one chat placed.
    CancelAfterFiles stop(3 + 1);
    const KivRun restore = r.Restore({}, &stop);
    EXPECT_EQ(restore.status, KivDamaged);
    EXPECT_NE(restore.err.find("kiv: Warning: The restore was cancelled.\n\nThe files it had restored were taken away again"),
              std::string::npos) << restore.err;
    EXPECT_EQ(restore.err.find("cancelled"), restore.err.rfind("cancelled")) << "told once: " << restore.err;
    EXPECT_EQ(restore.out, "");
    EXPECT_EQ(Tree(r.icq), before);
    EXPECT_EQ(FolderEntries(r.kept), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(r.work.Temp()), std::vector<std::string>{});
}

TEST(KivRestoreKeeps, NothingIsPlacedWhenTheReplacedFilesCannotBeKept) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer");
    WriteBytes(r.kept, "a file where the folder for kept files should be");
    KivRun restore = r.Restore();
    EXPECT_EQ(restore.status, KivDamaged);
    EXPECT_NE(restore.err.find("could not be kept"), std::string::npos) << restore.err;
    EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "newer");

    restore = r.Restore({"--no-keep"});
    EXPECT_EQ(restore.status, KivOk) << restore.err;
    EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");
}

TEST(KivRestoreKeeps, ADryRunTellsWhatARestoreWouldDoAndChangesNothing) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"},
                            {"Chats/c.txt", "chat c"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer");
    fs::remove(r.icq + "/Chats/b.txt");
    const Files before = Tree(r.icq);
    const KivRun dry = r.Restore({"--dry-run"});
    EXPECT_EQ(dry.status, KivOk) << dry.err;
    EXPECT_EQ(Tree(r.icq), before);
    EXPECT_FALSE(fs::exists(r.kept));
    EXPECT_NE(dry.out.find("replaces\t" + r.icq + "\\Chats\\a.txt (5 bytes, new 6 bytes)"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("new\t" + r.icq + "\\Chats\\b.txt (6 bytes)"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("unchanged\t" + r.icq + "\\Chats\\c.txt"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("need 5 bytes"), std::string::npos) << dry.out;
}

// A restore killed while it placed files leaves a journal that says so: the next restore
// refuses until it is finished or undone.
TEST(KivRestoreKeeps, AnInterruptedRestoreIsFinishedOrUndone) {
    for (const char* action : {"--resume", "--undo"}) {
        SCOPED_TRACE(action);
        RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"}});
        WriteBytes(r.icq + "/Chats/a.txt", "newer a");
        WriteBytes(r.icq + "/Chats/b.txt", "newer b");
        const Files newer = Tree(r.icq);
        ASSERT_EQ(r.Restore().status, KivOk);
        const std::string folder = KeptFolder(r.kept);
        // As a kill after the first file would leave it: one file new, one old, the journal unfinished.
        WriteBytes(r.icq + "/Chats/b.txt", "newer b");
        std::string journal = ReadBytes(folder + "\\restore journal.txt");
        journal.replace(journal.find("state=complete"), 14, "state=placing");
        WriteBytes(folder + "\\restore journal.txt", journal);

        const KivRun refused = r.Restore();
        EXPECT_EQ(refused.status, KivDamaged);
        EXPECT_NE(refused.err.find("kiv restore --resume \"" + folder + "\""), std::string::npos) << refused.err;
        EXPECT_EQ(ReadBytes(r.icq + "/Chats/b.txt"), "newer b") << "nothing placed";

        const KivRun finished = Kiv({"restore", action, folder, "--keep-replaced", r.kept});
        EXPECT_EQ(finished.status, KivOk) << finished.err;
        if (std::string(action) == "--resume") {
            EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");
            EXPECT_EQ(ReadBytes(r.icq + "/Chats/b.txt"), "chat b");
            EXPECT_EQ(ReadBytes(folder + "\\Chats\\b.txt"), "newer b") << "the copy kept first is the one kept";
        } else {
            EXPECT_EQ(Tree(r.icq), newer);
        }
        EXPECT_EQ(r.Restore().status, KivOk) << "no longer interrupted";
    }
}

// The one folder in parent whose name begins with the prefix; empty when there is none.
std::string FolderNamed(const std::string& parent, const std::string& prefix) {
    std::string found;
    for (const std::string& entry : FolderEntries(parent))
        if (entry.rfind(prefix, 0) == 0) {
            EXPECT_TRUE(found.empty()) << "a second folder " << entry;
            found = parent + "\\" + entry;
        }
    return found;
}

Files WithoutJournal(Files files) {
    files.erase("restore journal.txt");
    return files;
}

// As a restore killed after placing its files leaves its journal: still placing.
void MarkInterrupted(const std::string& folder) {
    RestoreJournal journal;
    ASSERT_TRUE(ReadJournal(folder, journal));
    journal.state = RestoreJournal::State::Placing;
    WriteJournal(folder, journal);
}

// The second step is as safe as the first: the messenger writes into a chat after the
// restore (or after the restore was killed), and the undo or resume that follows keeps
// that chat as it was before it replaces it, beside the restore's folder; the other chat,
// still as the restore placed it, needs no copy. What was kept can be put back in turn,
// and an undone restore is not undone again.
TEST(KivRestoreKeeps, UndoAndResumeKeepWhatChangedSinceTheRestore) {
    const struct {
        const char* name;
        bool killed;
        const char* action;
        const char* prefix;
    } cases[] = {
        {"edit, then undo", false, "--undo", "Replaced by undo "},
        {"killed, edit, then undo", true, "--undo", "Replaced by undo "},
        {"killed, edit, then resume", true, "--resume", "Replaced by resume "},
    };
    const std::string edited = "chat a, and a line the messenger wrote after the restore";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"}});
        WriteBytes(r.icq + "/Chats/a.txt", "newer a");
        WriteBytes(r.icq + "/Chats/b.txt", "newer b");
        const Files newer = Tree(r.icq);
        ASSERT_EQ(r.Restore().status, KivOk);
        const std::string folder = KeptFolder(r.kept);
        if (c.killed) MarkInterrupted(folder);
        WriteBytes(r.icq + "/Chats/a.txt", edited);

        const KivRun second = Kiv({"restore", c.action, folder});
        EXPECT_EQ(second.status, KivOk) << second.err;
        const std::string changed = FolderNamed(r.kept, c.prefix);
        ASSERT_FALSE(changed.empty()) << second.out;
        // Told once: by the undo's teller, or by the resume's closing line.
        const std::string told = second.out + second.err;
        EXPECT_NE(told.find("were kept in " + changed), std::string::npos) << told;
        EXPECT_EQ(told.find("were kept in " + changed), told.rfind("were kept in " + changed)) << told;
        EXPECT_EQ(WithoutJournal(Tree(changed)), (Files{{"Chats/a.txt", edited}})) << "b is as the restore placed it";
        if (std::string(c.action) == "--undo") {
            EXPECT_EQ(Tree(r.icq), newer);
            // Undone once, the restore is not undone again: nothing changes, and the ways back are named.
            WriteBytes(r.icq + "/Chats/b.txt", "b, written after the undo");
            const Files afterUndo = Tree(r.icq);
            const KivRun again = Kiv({"restore", "--undo", folder});
            EXPECT_EQ(again.status, KivUsage);
            EXPECT_NE(again.err.find("was already undone, so it is not undone again.\n\nTo have the files of its backup "
                                     "again, restore " + r.archive + " anew."),
                      std::string::npos) << again.err;
            EXPECT_NE(again.err.find("The files its undo replaced are kept in " + changed + "; undoing that undo puts them back."),
                      std::string::npos) << again.err;
            EXPECT_EQ(Tree(r.icq), afterUndo);
        } else {
            EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");
            EXPECT_EQ(ReadBytes(r.icq + "/Chats/b.txt"), "chat b");
        }
        // What the undo or the resume replaced comes back by an undo of its folder.
        const KivRun back = Kiv({"restore", "--undo", changed});
        EXPECT_EQ(back.status, KivOk) << back.err;
        EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), edited);
    }
}

// A backup that could not read one file of a database leaves out both; a restore of an
// archive that carries one file of a database without the other leaves the database as
// it is, names it, and is not complete (status 1, a dry run too).
TEST(KivRestoreKeeps, ADatabaseIsWholeOrAbsentInABackupAndInARestore) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"2000a/1.dat", "db"}, {"2000a/1.idx", "index"}});
    r.registry.AddSubkey("2000a Database");
    const std::string incomplete = r.work / "incomplete.kiv";
    {
        HANDLE holder = CreateFileA((r.icq + "\\2000a\\1.idx").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const KivRun backup = Kiv({"backup", "--icq-dir", r.icq, "--chats", "--contacts", incomplete});
        CloseHandle(holder);
        EXPECT_EQ(backup.status, KivDamaged);
        EXPECT_NE(backup.err.find("\n" + r.icq + "\\2000a\\1.idx\n    (another program"), std::string::npos) << backup.err;
        EXPECT_NE(backup.err.find("\n" + r.icq + "\\2000a\\1.dat\n    (a database is of use only whole, and the other "
                                  "file of this one was left out: " + r.icq + "\\2000a\\1.idx)"),
                  std::string::npos) << backup.err;
        const KivRun list = Kiv({"list", incomplete});
        EXPECT_EQ(list.out.find("1.dat"), std::string::npos) << list.out;
        EXPECT_EQ(list.out.find("1.idx"), std::string::npos) << list.out;
        EXPECT_NE(list.out.find("a.txt"), std::string::npos) << list.out;
    }
    // An archive of an older release that carries the data file alone.
    WriteBytes(r.archive, BuildArchiveBytes({
        {"a.txt", ZlibStream("chat a")},
        {"1.dat", ZlibStream("db of the backup")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=a.txt\r\n[2000a]\r\nFilename0=1.dat\r\n")},
    }));
    WriteBytes(r.icq + "/Chats/a.txt", "newer a");
    WriteBytes(r.icq + "/2000a/1.dat", "newer db");
    const KivRun dry = r.Restore({"--dry-run"});
    EXPECT_EQ(dry.status, KivDamaged) << dry.out;
    EXPECT_NE(dry.out.find("left out\t2000a: 1.dat (the backup does not hold 1.idx"), std::string::npos) << dry.out;
    const KivRun restore = r.Restore();
    EXPECT_EQ(restore.status, KivDamaged);
    EXPECT_NE(restore.err.find("not restored 2000a: 1.dat (the backup does not hold 1.idx, the other file of its database, "
                               "and a database is of use only whole"),
              std::string::npos) << restore.err;
    EXPECT_EQ(ReadBytes(r.icq + "/2000a/1.dat"), "newer db");
    EXPECT_EQ(ReadBytes(r.icq + "/2000a/1.idx"), "index");
    EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");
}

// A restore killed while it kept its files in a folder of the user's choice stops the
// next restore, whatever folder that one would keep its files in, until it is finished.
TEST(KivRestoreKeeps, AnInterruptedRestoreIsFoundWhereverItsFilesWereKept) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer a");
    ASSERT_EQ(r.Restore().status, KivOk);
    const std::string folder = KeptFolder(r.kept);
    MarkInterrupted(folder);
    WriteBytes(r.icq + "/Chats/a.txt", "newer a");
    const std::vector<std::string> elsewhere = {"restore", "--icq-dir", r.icq, "--keep-replaced", r.work / "elsewhere", r.archive};
    const KivRun refused = Kiv(elsewhere);
    EXPECT_EQ(refused.status, KivDamaged);
    EXPECT_NE(refused.err.find("kiv restore --resume \"" + folder + "\""), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "newer a") << "nothing placed";
    EXPECT_FALSE(fs::exists(r.work / "elsewhere"));

    ASSERT_EQ(Kiv({"restore", "--undo", folder}).status, KivOk);
    const KivRun after = Kiv(elsewhere);
    EXPECT_EQ(after.status, KivOk) << after.err;
    EXPECT_EQ(ReadBytes(r.icq + "/Chats/a.txt"), "chat a");
}

// A restore makes only the folders its files go into, and its undo removes them again.
TEST(KivRestoreKeeps, ARestoreMakesNoFolderForNothingAndItsUndoRemovesTheFoldersItMade) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"2000a/1.dat", "db"}, {"2000a/1.idx", "index"}});
    fs::remove_all(r.icq + "/2000a");
    WriteBytes(r.icq + "/Chats/a.txt", "newer a");
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(r.icq)) names.push_back(fs::relative(entry.path(), r.icq).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    const KivRun restore = r.Restore({"--layout", "99b"});
    EXPECT_EQ(restore.status, KivOk) << restore.err;
    for (const char* folder : {"2000a", "Db99b", "NewDB", "DBase"}) EXPECT_EQ(ReadBytes(r.icq + "/" + folder + "/1.idx"), "index");
    const KivRun undo = Kiv({"restore", "--undo", KeptFolder(r.kept)});
    EXPECT_EQ(undo.status, KivOk) << undo.err;
    EXPECT_EQ(entries(), before) << "no folder left behind";

    // Nothing of the database goes in when the backup carries it half: no folder is made for it.
    WriteBytes(r.archive, BuildArchiveBytes({
        {"1.dat", ZlibStream("db")},
        {"restore.ini", ZlibStream("[2000a]\r\nFilename0=1.dat\r\n")},
    }));
    EXPECT_EQ(r.Restore({"--layout", "99b"}).status, KivDamaged);
    EXPECT_EQ(entries(), before);
}

// A database whose index is held open: its data file is not placed alone either.
TEST(KivRestoreKeeps, ADatabaseIsPlacedWhole) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"2000a/1.dat", "db"}, {"2000a/1.idx", "index"}});
    r.registry.AddSubkey("2000a Database");
    WriteBytes(r.icq + "/2000a/1.dat", "newer db");
    WriteBytes(r.icq + "/2000a/1.idx", "newer index");
    HANDLE holder = CreateFileA((r.icq + "\\2000a\\1.idx").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const KivRun restore = r.Restore();
    CloseHandle(holder);
    EXPECT_EQ(restore.status, KivDamaged);
    EXPECT_EQ(ReadBytes(r.icq + "/2000a/1.dat"), "newer db");
    EXPECT_EQ(ReadBytes(r.icq + "/2000a/1.idx"), "newer index");
    EXPECT_NE(restore.err.find("not restored " + r.icq + "\\2000a\\1.dat (put back as it was"), std::string::npos) << restore.err;
}

}  // namespace

namespace {

// A copied installation, not the one the registry names: kiv says which layout it takes,
// and --layout chooses another.
TEST(KivRestoreKeeps, AnotherInstallationThanTheRegisteredOneTakesTheLayoutNamed) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"NewDB/1.dat", "db"}, {"NewDB/1.idx", "index"}});
    fs::remove_all(r.icq + "/NewDB");
    KivRun restore = r.Restore({"--layout", "2000a"});
    EXPECT_EQ(restore.status, KivOk) << restore.err;
    EXPECT_NE(restore.err.find(r.icq + " is not the registered ICQ installation; its database layout is taken as 2000a\n"),
              std::string::npos) << restore.err;
    EXPECT_EQ(ReadBytes(r.icq + "/2000a/1.dat"), "db");

    r.registry.SetValue("ICQPath", REG_SZ, r.icq + std::string(1, '\0'));
    fs::remove_all(r.icq + "/2000a");
    restore = r.Restore();
    EXPECT_EQ(restore.status, KivOk) << restore.err;
    EXPECT_EQ(restore.err.find("is not the registered"), std::string::npos) << restore.err;
    EXPECT_EQ(ReadBytes(r.icq + "/NewDB/1.dat"), "db") << "the registry's layout: no release marker";
}

}  // namespace

namespace {

// A restore already working in an installation (another kiv, or the window): a second
// restore or an undo there, however the folder is spelled, is refused at once, told who
// the first is, and changes nothing.
TEST(KivRestoreKeeps, OneRestoreAtATimeInAnInstallation) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer");
    ASSERT_EQ(r.Restore().status, KivOk);
    const std::string folder = KeptFolder(r.kept);
    WriteBytes(r.icq + "/Chats/a.txt", "newest");
    const Files keptBefore = Tree(r.kept);
    std::string capitals = r.icq;
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    {
        const InstallationLock first(r.icq, "restoring " + r.archive + " into " + r.icq);
        ASSERT_FALSE(first.HeldByAnother());
        // The installation with the first one's lock file.
        const Files before = Tree(r.icq);
        const struct {
            const char* what;
            std::vector<std::string> args;
        } cases[] = {
            {"a restore", {"restore", "--icq-dir", r.icq, "--keep-replaced", r.kept, r.archive}},
            {"a restore into the folder spelled in capitals", {"restore", "--icq-dir", capitals, "--keep-replaced", r.kept, r.archive}},
            {"an undo", {"restore", "--undo", folder}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const KivRun second = Kiv(c.args);
            EXPECT_EQ(second.status, KivDamaged);
            EXPECT_NE(second.err.find("Another restore is working in the same ICQ folder right now: "), std::string::npos)
                << second.err;
            EXPECT_NE(second.err.find(") restoring " + r.archive + " into " + r.icq + "."), std::string::npos) << second.err;
            EXPECT_NE(second.err.find("Nothing was changed."), std::string::npos) << second.err;
            EXPECT_EQ(Tree(r.icq), before);
            EXPECT_EQ(Tree(r.kept), keptBefore);
        }
    }
    EXPECT_EQ(Kiv({"restore", "--undo", folder}).status, KivOk) << "the first has ended";
}

// What a killed run left in the messenger's folders is never backed up, and a restore
// removes only what proves to be ours: the private folder of a killed undo's partial copy
// goes, a user's chat that happens to be named like a mark stays, as does a bare partial
// copy nothing shows to be ours.
TEST(KivRestoreKeeps, OurLeftoversAreNeverBackedUpAndAUsersLookAlikeIsNeverRemoved) {
    const std::string mark = "BVN~w7FFFFFF0~";
    const std::string killedUndo = "Chats/" + mark + "2A";
    const std::string lookAlike = "Chats/" + mark + "7";
    const std::string bareCopy = "2000a/" + mark + "3";
    RestoreOverNewerData r({{"ICQ.exe", "program"},
                            {"Chats/a.txt", "chat a"},
                            {killedUndo + "/" + mark + "2B", "the first half of a chat"},
                            {lookAlike, "a chat of the user's, named like a mark"},
                            {bareCopy, "half a database"},
                            {"2000a/1.dat", "db"},
                            {"2000a/1.idx", "index"}});
    std::istringstream listed(Kiv({"list", r.archive}).out);
    std::vector<std::string> members;
    for (std::string line; std::getline(listed, line);) members.push_back(line.substr(line.find('\t') + 1));
    EXPECT_EQ(members, (std::vector<std::string>{"a.txt", "1.dat", "1.idx", "restore.ini"}));
    const Files expanded = Tree(r.icq);

    const KivRun restore = r.Restore();
    EXPECT_EQ(restore.status, KivOk) << restore.err;
    Files afterwards = expanded;
    afterwards.erase(killedUndo + "/" + mark + "2B");
    EXPECT_EQ(Tree(r.icq), afterwards);
    EXPECT_FALSE(fs::exists(r.icq + "/" + killedUndo));

    const KivRun clean = Kiv({"clean", r.icq + "\\Chats", r.icq + "\\2000a"});
    EXPECT_EQ(clean.status, KivOk) << clean.err;
    EXPECT_EQ(Tree(r.icq), afterwards);
}

// A restore killed while it kept copies, before its journal: the folder is finished under
// a name that says what it is, with all it holds, and kiv clean says so. A folder a
// running restore fills now, or one with its journal, is left alone.
TEST(KivRestoreKeeps, AKeptFolderWithoutItsJournalIsFinishedAndListed) {
    WorkFolder work;
    const std::string kept = work / "kept";
    const std::string stopped = kept + "\\Replaced by restore 2026-01-02 03.04.05";
    const std::string filling = kept + "\\Replaced by restore 2026-01-02 03.04.06";
    const std::string journaled = kept + "\\Replaced by restore 2026-01-02 03.04.07";
    Install(stopped, {{"Chats/a.txt", "a kept chat"}, {"2000a/1.dat", "half a kept data"}});
    Install(filling, {{"Chats/b.txt", "a copy being made"}});
    Install(journaled, {{"Chats/c.txt", "chat c"},
                        {"restore journal.txt", "archive=b.kiv\r\ninstallation=C:\\ICQ\r\nreplaced=Chats\\c.txt\r\nstate=complete\r\n"}});
    const Files stoppedFiles = Tree(stopped);
    const std::string finished = kept + "\\Brimvel files kept 2026-01-02 03.04.05";

    const WriterLock running(filling, FillingKeptFolderWork(filling));
    const KivRun clean = Kiv({"clean", kept});
    EXPECT_EQ(clean.status, KivOk) << clean.err;
    EXPECT_NE(clean.out.find("Renamed " + stopped + " to " + finished +
                             ": a restore was stopped while it kept these files, before it changed anything; nothing in "
                             "it was removed\n"),
              std::string::npos)
        << clean.out;
    EXPECT_EQ(FolderEntries(kept), (std::vector<std::string>{LockFileOf(kept), "Brimvel files kept 2026-01-02 03.04.05",
                                                             ExtractFileName(filling), ExtractFileName(journaled)}));
    EXPECT_EQ(Tree(finished), stoppedFiles);
    EXPECT_EQ(Kiv({"restore", "--undo", finished}).status, KivUsage) << "no undo takes it for a restore's";
}

}  // namespace

// kiv clean --kept lists the folder a restore kept its replaced files in, with its state,
// and an undo's; it removes nothing.
TEST(KivRestoreKeeps, CleanKeptListsTheFoldersOfKeptFiles) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}});
    WriteBytes(r.icq + "/Chats/a.txt", "newer");
    ASSERT_EQ(r.Restore().status, KivOk);
    const std::string folder = KeptFolder(r.kept);
    const KivRun listed = Kiv({"clean", "--kept", r.kept});
    EXPECT_EQ(listed.status, KivOk) << listed.err;
    EXPECT_NE(listed.out.find(folder + "\t"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\tcomplete\n"), std::string::npos) << listed.out;
    EXPECT_TRUE(fs::exists(folder)) << "listing removes nothing";

    ASSERT_EQ(Kiv({"restore", "--undo", folder}).status, KivOk);
    EXPECT_NE(Kiv({"clean", "--kept", r.kept}).out.find(folder + "\t"), std::string::npos);
    EXPECT_NE(Kiv({"clean", "--kept", r.kept}).out.find("\tundone\n"), std::string::npos);
    EXPECT_EQ(Kiv({"clean", "--kept", r.work / "missing"}).status, KivUsage);
}
