/*
 * Exercises ScanFolder, which appends to a caller's list the paths of the files below a folder,
 * entering subfolders depth first. The tests use the fixture's own installation folder. They check
 * what the scan collects, how it joins names, which entries it passes over, and what it reports
 * through its two optional output lists: links to folders it did not enter, and names the ANSI
 * code page cannot write. Orders that the file system chooses are sorted away before comparing.
 */
#include "backup/ScanFolder.h"
#include "MessengerFixture.h"

#include "FolderLink.h"
#include "WideNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The positions of the paths below a folder, in the list's order: depth first, they
// follow one another.
bool Contiguous(const std::vector<std::string>& list, const std::string& folder) {
    // rfind at position 0 is a prefix test. Adding "\" keeps "Old" from matching "OldFiles" or the
    // folder's own path.
    const auto below = [&folder](const std::string& path) { return path.rfind(folder + "\\", 0) == 0; };
    const auto first = std::find_if(list.begin(), list.end(), below);
    // After the first run of matches ends, any later match means the folder's files were split by
    // others. If nothing matches at all, first is the end and the result is true.
    const auto afterRun = std::find_if_not(first, list.end(), below);
    return std::find_if(afterRun, list.end(), below) == list.end();
}

using ScanFolderTest = MessengerFolderTest;

TEST_F(ScanFolderTest, DepthFirstInTheFileSystemsOrder) {
    for (const char* name : {"Chats\\b.txt", "Chats\\Old\\a.txt", "Chats\\Old\\Deeper\\c.txt", "Chats\\Old\\d.txt",
                             "Chats\\z.txt", "Chats\\Mid\\m.txt", "Chats\\noextension"})
        Make(name);
    // An empty folder contributes nothing and must not stop the walk.
    fs::create_directories(icq + "\\Chats\\Empty");
    // The list starts with an entry, so the test can show that the scan appends rather than
    // clearing.
    std::vector<std::string> list{"already there"};
    ScanFolder(icq + "\\Chats", list);

    // The file system chooses the order within a folder; the files and the depth-first
    // runs are the scan's.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), "already there");
    std::vector<std::string> found(list.begin() + 1, list.end());
    std::sort(found.begin(), found.end());
    const std::string chats = icq + "\\Chats";
    EXPECT_EQ(found, (std::vector<std::string>{chats + "\\Mid\\m.txt", chats + "\\Old\\Deeper\\c.txt",
                                               chats + "\\Old\\a.txt", chats + "\\Old\\d.txt", chats + "\\b.txt",
                                               chats + "\\noextension", chats + "\\z.txt"}));
    for (const char* folder : {"\\Old", "\\Old\\Deeper", "\\Mid"}) EXPECT_TRUE(Contiguous(list, chats + folder)) << folder;
}

TEST_F(ScanFolderTest, JoinsWithOneBackslashWithoutNormalising) {
    Make("Chats\\a.txt");
    std::vector<std::string> list;
    // A trailing backslash is kept as given, so the joined path holds two backslashes in a row.
    ScanFolder(icq + "\\Chats\\", list);
    EXPECT_EQ(list, std::vector<std::string>{icq + "\\Chats\\\\a.txt"});
}

TEST_F(ScanFolderTest, DotNamesArePassedOverAndHiddenSystemReadOnlyFilesCollected) {
    // A name starting with "." is left out, whether it is a file or a whole folder tree. Hidden,
    // system and read-only attributes do not stop a file from being collected.
    Make("Chats\\.hidden");
    Make("Chats\\.old\\inside.txt");
    Make("Chats\\.old\\deeper\\more.txt");
    const std::string hidden = Make("Chats\\hidden.txt");
    const std::string system = Make("Chats\\Sub\\system.txt");
    const std::string readOnly = Make("Chats\\readonly.txt");
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // Confirms that the system attribute stuck; otherwise the expectation below would prove
    // nothing about it.
    ASSERT_TRUE(GetFileAttributesA(system.c_str()) & FILE_ATTRIBUTE_SYSTEM);

    std::vector<std::string> list;
    ScanFolder(icq + "\\Chats", list);
    std::vector<std::string> expected{hidden, readOnly, system};
    std::sort(list.begin(), list.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list, expected);
}

TEST_F(ScanFolderTest, AFolderThatCannotBeSearchedAddsNothing) {
    std::vector<std::string> list;
    ScanFolder(icq + "\\Missing", list);
    // 300 characters exceed the classic 260-character MAX_PATH, so this search fails outright. A
    // file given as the folder fails too. None of these calls may add entries.
    ScanFolder(icq + "\\" + std::string(300, 'x'), list);
    Make("file.txt");
    ScanFolder(icq + "\\file.txt", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(ScanFolderTest, LinksToFoldersAreNotEnteredSoALoopEnds) {
    Make("Chats\\a.txt");
    Make("Chats\\Sub\\b.txt");
    const std::string loop = icq + "\\Chats\\Sub\\Loop";
    const FolderLink link(loop, icq + "\\Chats");
    // Making a link to a folder can need rights that the test process lacks, so the test skips
    // rather than fails.
    if (!link.Made()) GTEST_SKIP() << "this system makes no links to folders";
    std::vector<std::string> list;
    std::vector<std::string> links;
    // The third argument collects the links passed over. Loop points back at Chats, so entering it
    // would walk the same tree again and again.
    ScanFolder(icq + "\\Chats", list, &links);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{icq + "\\Chats\\Sub\\b.txt", icq + "\\Chats\\a.txt"}));
    EXPECT_EQ(links, std::vector<std::string>{loop});
}

TEST_F(ScanFolderTest, NamesTheCodePageCannotWriteArePassedOverWithAllTheyHold) {
    // The expected "?" names depend on how code page 1252 replaces characters it lacks; another
    // code page would give other names.
    if (GetACP() != 1252) GTEST_SKIP() << "the names are chosen for code page 1252; this system has " << GetACP();
    const std::string plain = Make("Chats\\A.txt");
    const std::wstring chats = WideText(icq) + L"\\Chats\\";
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u0100.txt", "A with macron"));
    ASSERT_TRUE(CreateDirectoryW((chats + L"\u65E5\u672C").c_str(), nullptr));
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u65E5\u672C\\inner.txt", "inside"));
    std::vector<std::string> list;
    std::vector<std::string> notInCodePage;
    // The fourth argument collects, in their replaced form, the names the code page cannot write.
    // The unwritable folder is reported once, and its inner file is not, because nothing inside it
    // is scanned.
    ScanFolder(icq + "\\Chats", list, nullptr, &notInCodePage);
    EXPECT_EQ(list, std::vector<std::string>{plain});
    std::sort(notInCodePage.begin(), notInCodePage.end());
    EXPECT_EQ(notInCodePage, (std::vector<std::string>{icq + "\\Chats\\?.txt", icq + "\\Chats\\??"}));
}

}  // namespace
