/*
 * Tests ListKeptFolders over a list of parent folders: each subfolder named as a kind of kept
 * folder followed by a date is reported with path, kind, date, total bytes and state. MakeFolder
 * builds such folders, with an optional restore journal whose state line gives the reported state.
 * Missing parents, repeated parents, and files or folders whose names only come near must add
 * nothing.
 */
#include "restore/KeptFolderList.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void MakeFolder(const std::string& folder, const std::string& journalState, std::size_t bytes) {
    fs::create_directories(folder + "\\Chats");
    // A zero byte count leaves Chats empty.
    if (bytes) WriteBytes(folder + "\\Chats\\a.txt", std::string(bytes, 'a'));
    // An empty state writes no journal at all.
    if (!journalState.empty())
        WriteBytes(folder + "\\restore journal.txt",
                   "archive=C:\\b.kiv\r\ninstallation=C:\\ICQ\r\nreplaced=Chats\\a.txt\r\nstate=" + journalState + "\r\n");
}

}  // namespace

// Every kind of kept folder is found in each parent once, with its date, its bytes (the
// journal's included) and the state its journal gives; other folders and files are not.
TEST(KeptFolders, ListsEveryKindWithDateSizeAndState) {
    WorkFolder work;
    const std::string mine = work / "Brimvel", other = work / "elsewhere";
    MakeFolder(mine + "\\Replaced by restore 2026-12-17 10.00.00", "complete", 100);
    // The state word sets the journal's size: placing is one letter shorter than complete and
    // undone two shorter, which gives journal - 1 and journal - 2 in the expected table.
    MakeFolder(mine + "\\Replaced by restore 2026-12-17 11.00.00", "placing", 0);
    MakeFolder(mine + "\\Replaced by undo 2026-12-17 12.00.00", "undone", 30);
    // Without a journal the folder is reported as kept.
    MakeFolder(mine + "\\Brimvel files kept 2026-12-17 13.00.00", "", 7);
    MakeFolder(other + "\\Brimvel files not restored 2026-12-18 09.00.00", "", 5);
    // Near misses: a name without a kind, a kind with no date, and below a full name on a file
    // rather than a folder.
    fs::create_directories(mine + "\\Chats backup");
    fs::create_directories(mine + "\\Replaced by restore ");
    WriteBytes(mine + "\\Replaced by restore 2026-12-17 14.00.00", "a file, not a folder");

    // mine is listed twice and a missing parent is included; neither may add or duplicate an
    // entry.
    const std::vector<KeptFolder> found = ListKeptFolders({mine, work / "missing", other, mine});
    // The complete journal is the size the others are reckoned from.
    const std::size_t journal = fs::file_size(mine + "\\Replaced by restore 2026-12-17 10.00.00\\restore journal.txt");
    // A journal left in the placing state is reported as interrupted; the expected table runs in
    // order of full path.
    const struct {
        std::string path, kind, date;
        std::uint64_t bytes;
        std::string state;
    } expected[] = {
        {mine + "\\Brimvel files kept 2026-12-17 13.00.00", "Brimvel files kept", "2026-12-17 13.00.00", 7, "kept"},
        {mine + "\\Replaced by restore 2026-12-17 10.00.00", "Replaced by restore", "2026-12-17 10.00.00", 100 + journal, "complete"},
        {mine + "\\Replaced by restore 2026-12-17 11.00.00", "Replaced by restore", "2026-12-17 11.00.00", journal - 1, "interrupted"},
        {mine + "\\Replaced by undo 2026-12-17 12.00.00", "Replaced by undo", "2026-12-17 12.00.00", 30 + journal - 2, "undone"},
        {other + "\\Brimvel files not restored 2026-12-18 09.00.00", "Brimvel files not restored", "2026-12-18 09.00.00", 5, "kept"},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(found[i].path, expected[i].path);
        EXPECT_EQ(found[i].kind, expected[i].kind);
        EXPECT_EQ(found[i].date, expected[i].date);
        EXPECT_EQ(found[i].bytes, expected[i].bytes);
        EXPECT_EQ(found[i].state, expected[i].state);
    }
}
