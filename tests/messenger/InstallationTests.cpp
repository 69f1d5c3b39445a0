/*
 * Checks three things: the folder tables that set the order of backup, database and restore walks;
 * reading the messenger's path from the registry; and spotting the messenger's program file in a
 * folder. MessengerRegistry and WorkFolder give each test its own registry key and folder.
 */
#include "messenger/Installation.h"
#include "messenger/Globals.h"
#include "platform/Exception.h"
#include "MessengerRegistry.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each order the folders are walked in comes from the one table of folders.
TEST(Installation, TheFolderTableGivesEveryOrder) {
    EXPECT_EQ(BackupVisitOrder, (std::array<std::string, 6>{"Chats", "NewDB", "DBase", "Db99b", "2000a", "Bookmark"}));
    EXPECT_EQ(DatabaseFolders, (std::array<std::string, 4>{"2000a", "Db99b", "NewDB", "DBase"}));
    // FoldersInOrder takes a pointer to a member of MessengerFolderPlaces and gives seven names.
    // The restoreSection order includes UIN, which the backup order does not.
    EXPECT_EQ(FoldersInOrder<7>(&MessengerFolderPlaces::restoreSection),
              (std::array<std::string, 7>{"Chats", "UIN", "2000a", "NewDB", "DBase", "Db99b", "Bookmark"}));
    for (const std::string folder : {"2000a", "Db99b", "NewDB", "DBase"}) EXPECT_TRUE(IsDatabaseFolder(folder)) << folder;
    // Matching is case-sensitive: "db99b" is not the database folder "Db99b".
    for (const std::string folder : {"Chats", "UIN", "Bookmark", "db99b"}) EXPECT_FALSE(IsDatabaseFolder(folder)) << folder;
}

TEST(Installation, ReadsTheMessengerPathFromTheRegistry) {
    MessengerRegistry messenger;
    std::string path = "untouched";
    // Without the key the call returns false and leaves path as it was.
    EXPECT_FALSE(ReadMessengerPath(path)) << "no key";
    EXPECT_EQ(path, "untouched");

    messenger.Key();
    EXPECT_TRUE(ReadMessengerPath(path));
    // A key without the ICQPath value counts as found, with an empty path.
    EXPECT_EQ(path, "") << "a missing value reads as empty";

    messenger.SetText("ICQPath", "C:\\Program Files\\ICQ\\");
    EXPECT_TRUE(ReadMessengerPath(path));
    EXPECT_EQ(path, "C:\\Program Files\\ICQ\\");

    messenger.SetValue("ICQPath", REG_DWORD, std::string(4, '\x01'));
    // A value of the wrong registry type is thrown as an Exception, not reported by returning
    // false.
    EXPECT_THROW(ReadMessengerPath(path), Exception);
}

TEST(Installation, TheProgramFileMarksTheMessengersFolder) {
    WorkFolder work;
    std::filesystem::create_directories(work / "icq");
    std::filesystem::create_directories(work / "folder only\\ICQ.exe");
    EXPECT_FALSE(HoldsMessengerProgram(work / "icq"));
    EXPECT_FALSE(HoldsMessengerProgram(work / "folder only")) << "a folder named ICQ.exe does not count";
    WriteBytes(work / "icq\\ICQ.exe", "MZ");
    EXPECT_TRUE(HoldsMessengerProgram(work / "icq"));
    // The program file is found whether or not the folder path ends in a backslash.
    EXPECT_TRUE(HoldsMessengerProgram(work / "icq\\")) << "a trailing backslash, as at a drive root";
    // An upper-case spelling of the folder made as lower case still finds the file, since Windows
    // file names ignore case.
    EXPECT_TRUE(HoldsMessengerProgram(work / "ICQ"));
}

}  // namespace
