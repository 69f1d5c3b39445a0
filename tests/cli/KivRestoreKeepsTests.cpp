// A restore never costs the user newer data: what it replaces is kept first, can be put
// back, and an interrupted restore is finished or undone.
#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "KivRun.h"
#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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

        for (int undo = 0; undo < 2; ++undo) {
            const KivRun back = Kiv({"restore", "--undo", folder});
            EXPECT_EQ(back.status, KivOk) << back.err;
            EXPECT_EQ(Tree(r.icq), newer) << "undo " << undo;
        }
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
    EXPECT_NE(restore.err.find("put back " + r.icq + "\\2000a\\1.dat as it was"), std::string::npos) << restore.err;
}

}  // namespace

namespace {

// A copied installation, not the one the registry names: kiv says which layout it takes,
// and --layout chooses another.
TEST(KivRestoreKeeps, AnotherInstallationThanTheRegisteredOneTakesTheLayoutNamed) {
    RestoreOverNewerData r({{"ICQ.exe", "program"}, {"NewDB/1.dat", "db"}});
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
