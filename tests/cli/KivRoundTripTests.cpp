/*
 * Runs kiv's backup, restore and export commands end to end inside the test's own process,
 * building installations on disk in a WorkFolder and comparing whole folder trees read back by
 * Tree. Each test declares a ProgramStateGuard after its WorkFolder, so program state is put back
 * before the folder is removed. The round-trip test backs up one installation, then restores it
 * into a fresh target under four combinations of registry subkeys set through MessengerRegistry,
 * and expects a different database folder layout for each. The failure test checks exit statuses
 * and messages for an archive without a manifest and for a file held open with an exclusive
 * handle. The export test checks that exporting a backup gives the same tree as exporting the
 * installation it was made from.
 */
#include "ArchiveBytes.h"
#include "HistoryDatabaseWriter.h"
#include "KivRun.h"
#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "platform/SystemErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Every file below a folder, by its path relative to the folder, with its contents.
std::map<std::string, std::string> Tree(const std::string& root) {
    // A std::map keeps the files sorted by path, so two trees compare equal whatever order the
    // directory walk visits them in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path().string());
    return files;
}

// Backs up a whole installation, then restores it into an empty one under each release
// the registry can name, and compares what lands where. A chat whose name a chat nearer
// the top of Chats has comes back under the name the backup gave it.
TEST(KivBackupAndRestore, RoundTripUnderEachRelease) {
    // Each database is its data file and its index, of use only together.
    const auto paired = [](std::map<std::string, std::string> files) {
        // Iterates over a copy, so the ".idx" entries added below are never visited themselves.
        // For example, "NewDB/n.dat" holding "new db" gains "NewDB/n.idx" holding "new db index".
        for (const auto& [path, data] : std::map<std::string, std::string>(files))
            if (path.size() > 4 && path.substr(path.size() - 4) == ".dat") files[path.substr(0, path.size() - 4) + ".idx"] = data + " index";
        return files;
    };
    // Chats sits on two levels, and two of the chats share the name a.txt. Each of the four
    // database folders holds one data file, and paired adds its index.
    const std::map<std::string, std::string> installation = paired({
        {"ICQ.exe", "program"},
        {"Chats/a.txt", "chat a"},         {"Chats/Old/b.txt", "chat b"},     {"Chats/Old/a.txt", "older chat a"},
        {"NewDB/n.dat", "new db"},         {"DBase/d.dat", "old db"},
        {"Db99b/x.dat", "99b db"},         {"2000a/Owner.dat", "2000a db"},
        {"Bookmark/mark.htm", "bookmark"},
    });
    // These files land the same way under every release: chats are flattened into Chats/, and
    // Old/a.txt comes back as "a (Old).txt" because Chats/a.txt, higher up, already has that name.
    const std::map<std::string, std::string> ownFolders = {
        {"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"}, {"Chats/a (Old).txt", "older chat a"},
        {"Bookmark/mark.htm", "bookmark"}};
    // files is taken by value, so callers' maps stay as they are. map::insert skips keys already
    // present, so on a clash the first map's entry wins.
    const auto with = [&](std::map<std::string, std::string> files, const std::map<std::string, std::string>& more) {
        files.insert(more.begin(), more.end());
        return files;
    };
    // Each of the three data files other than d.dat is placed in all four database folders, which
    // gives 12 entries.
    const std::map<std::string, std::string> newLayoutEverywhere = [] {
        std::map<std::string, std::string> files;
        for (const char* folder : {"2000a", "Db99b", "NewDB", "DBase"})
            for (const auto& [name, data] : std::map<std::string, std::string>{{"n.dat", "new db"}, {"x.dat", "99b db"}, {"Owner.dat", "2000a db"}})
                files[std::string(folder) + "/" + name] = data;
        return files;
    }();
    // Read off the expected maps: with no marker, each database goes back to its own folder. With
    // 2000a alone or with both markers, all four land in 2000a. With 99b alone, the three other
    // files appear in every folder and d.dat goes to Db99b.
    const struct {
        const char* release;
        bool marker99b, marker2000a;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"no release marker", false, false,
         with(ownFolders, {{"NewDB/n.dat", "new db"}, {"DBase/d.dat", "old db"}, {"Db99b/x.dat", "99b db"}, {"2000a/Owner.dat", "2000a db"}})},
        {"99b", true, false, with(with(ownFolders, newLayoutEverywhere), {{"Db99b/d.dat", "old db"}})},
        {"2000a", false, true,
         with(ownFolders, {{"2000a/n.dat", "new db"}, {"2000a/d.dat", "old db"}, {"2000a/x.dat", "99b db"}, {"2000a/Owner.dat", "2000a db"}})},
        {"both markers", true, true,
         with(ownFolders, {{"2000a/n.dat", "new db"}, {"2000a/d.dat", "old db"}, {"2000a/x.dat", "99b db"}, {"2000a/Owner.dat", "2000a db"}})},
    };

    // Each case gets its own work folder, guard and registry, so nothing on disk or in program
    // state carries into the next release.
    for (const auto& c : cases) {
        WorkFolder work;
        // Declared after the work folder: put back before that folder is removed.
        ProgramStateGuard programState;
        const std::string source = work / "Source ICQ";
        for (const auto& [path, data] : installation) {
            fs::create_directories(fs::path(source + "/" + path).parent_path());
            WriteBytes(source + "/" + path, data);
        }
        const std::string archive = work / "backup.kiv";
        // The backup runs before any registry key is made for this case, so the installation is
        // named with --icq-dir.
        const KivRun backup = Kiv({"backup", "--icq-dir", source, "--chats", "--contacts", "--bookmarks", archive});
        // ASSERT ends the whole test on a failed backup, so the later cases are not run.
        ASSERT_EQ(backup.status, KivOk) << backup.err;

        const std::string target = work / "Empty ICQ";
        fs::create_directories(target);
        // The target holds only the program file, so every other file in its tree after the
        // restore came from the archive.
        WriteBytes(target + "/ICQ.exe", "program");
        MessengerRegistry registry;
        // Key() creates the messenger key with no values; the subkeys added below are the only
        // thing that differs between cases.
        registry.Key();
        if (c.marker99b) registry.AddSubkey("99b Database");
        if (c.marker2000a) registry.AddSubkey("2000a Database");
        const KivRun restore = Kiv({"restore", "--icq-dir", target, archive});
        EXPECT_EQ(restore.status, KivOk) << c.release << ": " << restore.err;

        // paired also adds an .idx beside each expected .dat, so each data file must come back
        // with its index.
        EXPECT_EQ(Tree(target), paired(c.expected)) << c.release;
    }
}

// kiv restore tells every outcome by its exit status: a manifest-less archive, and a
// messenger file held open (waited for, then left out), are failures.
TEST(KivRestore, FailuresEndWithStatusOne) {
    WorkFolder work;
    ProgramStateGuard programState;
    const std::string icq = work / "ICQ";
    fs::create_directories(icq + "/Chats");
    WriteBytes(icq + "/ICQ.exe", "program");
    WriteBytes(icq + "/Chats/held.txt", "old");
    // An archive with a member but no restore.ini manifest.
    WriteBytes(work / "no manifest.kiv", BuildArchiveBytes({{"held.txt", ZlibStream("new")}}));
    // This archive's manifest names held.txt under [Chats], so a restore would replace
    // Chats/held.txt with "new".
    WriteBytes(work / "backup.kiv", BuildArchiveBytes({
        {"held.txt", ZlibStream("new")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=held.txt\r\n")},
    }));

    // KivDamaged is the failure status; the message must say nothing was restored, and standard
    // output must not report anything "Restored".
    const KivRun noManifest = Kiv({"restore", "--icq-dir", icq, work / "no manifest.kiv"});
    EXPECT_EQ(noManifest.status, KivDamaged);
    EXPECT_NE(noManifest.err.find("holds no restore instructions (restore.ini), so nothing was restored"), std::string::npos)
        << noManifest.err;
    EXPECT_EQ(noManifest.out.find("Restored"), std::string::npos) << noManifest.out;

    // A share mode of 0 refuses every other open while this handle lives, so kiv's attempt to
    // replace the file fails with ERROR_SHARING_VIOLATION.
    HANDLE holder = CreateFileA((icq + "\\Chats\\held.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // --wait-for-unlock 1 keeps the wait for the held file to one second; the handle is closed
    // only after this run returns.
    const KivRun held = Kiv({"restore", "--icq-dir", icq, "--keep-replaced", work / "kept", "--wait-for-unlock", "1", work / "backup.kiv"});
    CloseHandle(holder);
    EXPECT_EQ(held.status, KivDamaged);
    EXPECT_NE(held.err.find("could not be replaced:"), std::string::npos) << held.err;
    EXPECT_NE(held.err.find("waiting up to 1 second(s)"), std::string::npos) << held.err;
    EXPECT_NE(held.err.find("kiv: not restored " + icq + "\\Chats\\held.txt (could not be moved into place: " +
                            SystemErrorText(ERROR_SHARING_VIOLATION)),
              std::string::npos)
        << held.err;
    EXPECT_NE(held.err.find("They were kept in:"), std::string::npos) << held.err;
    // The held file was left out, so it still has its old contents.
    EXPECT_EQ(ReadBytes(icq + "/Chats/held.txt"), "old");

    // With the handle closed, the same restore now replaces the file.
    const KivRun free = Kiv({"restore", "--icq-dir", icq, "--keep-replaced", work / "kept", work / "backup.kiv"});
    EXPECT_EQ(free.status, KivOk) << free.err;
    EXPECT_EQ(ReadBytes(icq + "/Chats/held.txt"), "new");
    // A wait that is not a number of seconds is a usage error.
    EXPECT_EQ(Kiv({"restore", "--icq-dir", icq, "--wait-for-unlock", "soon", work / "backup.kiv"}).status, KivUsage);
}

}  // namespace

// What a backup carries reads as the installation it was made of: the export of the one
// is the export of the other, file for file.
TEST(KivBackupAndExport, TheBackupExportsAsTheInstallation) {
    WorkFolder work;
    ProgramStateGuard programState;
    const std::string installation = work / "ICQ";
    // The empty string creates the installation folder itself.
    for (const char* folder : {"", "/2000a", "/Chats", "/Bookmark"}) fs::create_directories(installation + folder);
    WriteBytes(installation + "/ICQ.exe", "program");
    WrittenDatabase database;
    database.owner = {123456, "Me", "Ann", "Lee", {"ann@example.com"}, "secret", ""};
    database.contacts.push_back({2222222, "Bob"});
    database.events.push_back({2222222, 1000000000, "hello Bob"});
    database.events.push_back({2222222, 1000000060, "hi Ann", 1, WrittenForm::Short, true});
    database.events.push_back({3333333, 1000000120, "who is this?"});
    // The written database's data and index are stored under the owner's number in 2000a, which
    // the backup and the export both read.
    const WrittenFiles files = WriteHistoryDatabase(database);
    WriteBytes(installation + "/2000a/123456.dat", files.data);
    WriteBytes(installation + "/2000a/123456.idx", files.index);
    WriteBytes(installation + "/Chats/Bob.txt", "a saved chat");
    WriteBytes(installation + "/Bookmark/site.url", "a bookmark");

    const KivRun backup = Kiv({"backup", "--icq-dir", installation, "--chats", "--contacts", "--bookmarks", work / "b.kiv"});
    ASSERT_EQ(backup.status, KivOk) << backup.err;
    const KivRun fromBackup = Kiv({"export", work / "b.kiv", work / "from backup"});
    // export takes either an archive or an installation folder as its source.
    const KivRun fromInstallation = Kiv({"export", installation, work / "from installation"});

    ASSERT_EQ(fromBackup.status, KivOk) << fromBackup.err;
    ASSERT_EQ(fromInstallation.status, KivOk) << fromInstallation.err;
    const std::map<std::string, std::string> exported = Tree(work / "from backup");
    // Whole trees are compared first; the names checked below make sure the two trees are not both
    // empty. Contact 2222222, who is in the contact list, is exported under its name as .html,
    // while 3333333 gets a bare-number .json.
    EXPECT_EQ(exported, Tree(work / "from installation"));
    for (const char* name : {"index.html", "contacts.csv", "2222222 Bob.html", "3333333.json", "Chats/Bob.txt", "Bookmark/site.url"})
        EXPECT_EQ(exported.count(name), 1u) << name;
}
