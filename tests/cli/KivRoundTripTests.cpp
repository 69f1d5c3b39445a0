#include "KivRun.h"
#include "MessengerRegistry.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Every file below a folder, by its path relative to the folder, with its contents.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path().string());
    return files;
}

// Backs up a whole installation, then restores it into an empty one under each release
// the registry can name, and compares what lands where.
TEST(KivBackupAndRestore, RoundTripUnderEachRelease) {
    const std::map<std::string, std::string> installation = {
        {"ICQ.exe", "program"},
        {"Chats/a.txt", "chat a"},         {"Chats/Old/b.txt", "chat b"},
        {"NewDB/n.dat", "new db"},         {"DBase/d.dat", "old db"},
        {"Db99b/x.dat", "99b db"},         {"2000a/Owner.dat", "2000a db"},
        {"Bookmark/mark.htm", "bookmark"},
    };
    const std::map<std::string, std::string> ownFolders = {
        {"ICQ.exe", "program"}, {"Chats/a.txt", "chat a"}, {"Chats/b.txt", "chat b"}, {"Bookmark/mark.htm", "bookmark"}};
    const auto with = [&](std::map<std::string, std::string> files, const std::map<std::string, std::string>& more) {
        files.insert(more.begin(), more.end());
        return files;
    };
    const std::map<std::string, std::string> newLayoutEverywhere = [] {
        std::map<std::string, std::string> files;
        for (const char* folder : {"2000a", "Db99b", "NewDB", "DBase"})
            for (const auto& [name, data] : std::map<std::string, std::string>{{"n.dat", "new db"}, {"x.dat", "99b db"}, {"Owner.dat", "2000a db"}})
                files[std::string(folder) + "/" + name] = data;
        return files;
    }();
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

    for (const auto& c : cases) {
        WorkFolder work;
        const std::string source = work / "Source ICQ";
        for (const auto& [path, data] : installation) {
            fs::create_directories(fs::path(source + "/" + path).parent_path());
            WriteBytes(source + "/" + path, data);
        }
        const std::string archive = work / "backup.kiv";
        const KivRun backup = Kiv({"backup", "--icq-dir", source, "--chats", "--contacts", "--bookmarks", archive});
        ASSERT_EQ(backup.status, KivOk) << backup.err;

        const std::string target = work / "Empty ICQ";
        fs::create_directories(target);
        WriteBytes(target + "/ICQ.exe", "program");
        MessengerRegistry registry;
        registry.Key();
        if (c.marker99b) registry.AddSubkey("99b Database");
        if (c.marker2000a) registry.AddSubkey("2000a Database");
        const auto previous = fs::current_path();
        const KivRun restore = Kiv({"restore", "--icq-dir", target, archive});
        EXPECT_EQ(restore.status, KivOk) << c.release << ": " << restore.err;
        fs::current_path(previous);

        EXPECT_EQ(Tree(target), c.expected) << c.release;
        ICQDirectory.clear();
        TempDirectory.clear();
    }
}

}  // namespace
