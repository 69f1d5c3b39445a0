/*
 * Checks the directory-tree helpers. DirectoryListEntries turns a current path and its
 * subdirectory names into indented rows, ReadSubdirectories lists a directory's visible folders in
 * order, and PointTarget decides where a pointed-at path moves the tree. The tests compare plain
 * Entry copies, which gtest can compare and print.
 */
#include "app/DirectoryTree.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// One row reduced to the fields the tests check: the shown name, the path it leads to, its depth
// and whether it lies on the current path.
struct Entry {
    std::string name;
    std::string path;
    int level;
    bool onPath;
};

// Copies only the four compared fields, so a mismatch prints as readable rows through PrintTo.
std::vector<Entry> Flatten(const std::vector<DirectoryListEntry>& entries) {
    std::vector<Entry> flat;
    for (const DirectoryListEntry& e : entries) flat.push_back({e.name, e.path, e.level, e.onPath});
    return flat;
}

bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.path == b.path && a.level == b.level && a.onPath == b.onPath;
}

void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.name << ", " << e.path << ", " << e.level << ", " << e.onPath << "}";
}

}  // namespace

// Each component of the current path is one row marked onPath, one level below the last. The
// subdirectories follow one level deeper, unmarked. A drive root is shown in lower case ("c:\\")
// but keeps "C:\\" as its path.
TEST(DirectoryTree, ShowsThePathFromTheRootDownAndThenTheSubdirectories) {
    EXPECT_EQ(Flatten(DirectoryListEntries("C:\\", {"ICQ", "Windows"})),
              (std::vector<Entry>{{"c:\\", "C:\\", 0, true}, {"ICQ", "C:\\ICQ", 1, false},
                                  {"Windows", "C:\\Windows", 1, false}}));
    EXPECT_EQ(Flatten(DirectoryListEntries("C:\\Program Files\\ICQ", {"Chats"})),
              (std::vector<Entry>{{"c:\\", "C:\\", 0, true},
                                  {"Program Files", "C:\\Program Files", 1, true},
                                  {"ICQ", "C:\\Program Files\\ICQ", 2, true},
                                  {"Chats", "C:\\Program Files\\ICQ\\Chats", 3, false}}));
    EXPECT_EQ(Flatten(DirectoryListEntries("\\\\server\\share\\icq", {})),
              (std::vector<Entry>{{"\\\\server\\share\\", "\\\\server\\share\\", 0, true},
                                  {"icq", "\\\\server\\share\\icq", 1, true}}));
}

TEST(DirectoryTree, SubdirectoriesAreSortedAndLeaveFilesAndHiddenFoldersOut) {
    WorkFolder work;
    // The ASSERT stops the test at the first folder that cannot be made.
    for (const char* name : {"b", "A", "c", "hidden"}) ASSERT_TRUE(CreateDirectoryA((work / name).c_str(), nullptr));
    SetFileAttributesA((work / "hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(work / "file", "x");
    std::vector<std::string> subdirectories;
    ASSERT_TRUE(ReadSubdirectories(work.Path(), subdirectories));
    // Neither the file nor the folder marked hidden is listed, and the names come back sorted.
    EXPECT_EQ(subdirectories, (std::vector<std::string>{"A", "b", "c", "tmp"}));
    // A directory that does not exist reports false.
    EXPECT_FALSE(ReadSubdirectories(work / "missing", subdirectories));
}

TEST(DirectoryTree, PointingMovesOnlyToAnotherExistingPlace) {
    WorkFolder work;
    const std::string current = work.Path();
    ASSERT_TRUE(CreateDirectoryA((work / "ICQ").c_str(), nullptr));
    WriteBytes(work / "ICQ\\ICQ.exe", "MZ");
    std::string lower = current;
    CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));

    EXPECT_EQ(PointTarget(current, ""), "");
    EXPECT_EQ(PointTarget(current, current), "");
    // PointTarget answers "" whenever the new text names the current directory exactly, in any
    // letter case.
    EXPECT_EQ(PointTarget(current, lower), "") << "file names compare without regard to case";
    // A trailing backslash makes the text differ, so it is returned as a move even though the
    // place is the same.
    EXPECT_EQ(PointTarget(current, current + "\\"), current + "\\") << "another text for the same directory";
    EXPECT_EQ(PointTarget(current, work / "ICQ"), work / "ICQ");
    // A path to a file moves to the folder that holds it.
    EXPECT_EQ(PointTarget(current, work / "ICQ\\ICQ.exe"), work / "ICQ") << "a file: its folder";
    EXPECT_EQ(PointTarget(current, work / "missing"), "");
}
