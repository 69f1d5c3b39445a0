#include "backup/ScanFolder.h"
#include "MessengerFixture.h"

#include "FolderLink.h"
#include "WideNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// What the scan should give, worked out through the standard library's own walk of the
// same folder, which yields entries in the file system's order as well.
void ExpectedScan(const std::string& folder, std::vector<std::string>& list) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') continue;
        if (entry.is_directory()) ExpectedScan(folder + "\\" + name, list);
        else list.push_back(folder + "\\" + name);
    }
}

using ScanFolderTest = MessengerFolderTest;

TEST_F(ScanFolderTest, DepthFirstInTheFileSystemsOrder) {
    for (const char* name : {"Chats\\b.txt", "Chats\\Old\\a.txt", "Chats\\Old\\Deeper\\c.txt", "Chats\\Old\\d.txt",
                             "Chats\\z.txt", "Chats\\Mid\\m.txt", "Chats\\noextension"})
        Make(name);
    fs::create_directories(icq + "\\Chats\\Empty");
    std::vector<std::string> list{"already there"};
    ScanFolder(icq + "\\Chats", list);

    std::vector<std::string> expected{"already there"};
    ExpectedScan(icq + "\\Chats", expected);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(list.size(), 8u);
}

TEST_F(ScanFolderTest, JoinsWithOneBackslashWithoutNormalising) {
    Make("Chats\\a.txt");
    std::vector<std::string> list;
    ScanFolder(icq + "\\Chats\\", list);
    EXPECT_EQ(list, std::vector<std::string>{icq + "\\Chats\\\\a.txt"});
}

TEST_F(ScanFolderTest, DotNamesArePassedOverAndHiddenSystemReadOnlyFilesCollected) {
    Make("Chats\\.hidden");
    Make("Chats\\.old\\inside.txt");
    Make("Chats\\.old\\deeper\\more.txt");
    const std::string hidden = Make("Chats\\hidden.txt");
    const std::string system = Make("Chats\\Sub\\system.txt");
    const std::string readOnly = Make("Chats\\readonly.txt");
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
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
    if (!link.Made()) GTEST_SKIP() << "this system makes no links to folders";
    std::vector<std::string> list;
    std::vector<std::string> links;
    ScanFolder(icq + "\\Chats", list, &links);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{icq + "\\Chats\\Sub\\b.txt", icq + "\\Chats\\a.txt"}));
    EXPECT_EQ(links, std::vector<std::string>{loop});
}

TEST_F(ScanFolderTest, NamesTheCodePageCannotWriteArePassedOverWithAllTheyHold) {
    if (GetACP() != 1252) GTEST_SKIP() << "the names are chosen for code page 1252; this system has " << GetACP();
    const std::string plain = Make("Chats\\A.txt");
    const std::wstring chats = WideText(icq) + L"\\Chats\\";
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u0100.txt", "A with macron"));
    ASSERT_TRUE(CreateDirectoryW((chats + L"\u65E5\u672C").c_str(), nullptr));
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u65E5\u672C\\inner.txt", "inside"));
    std::vector<std::string> list;
    std::vector<std::string> notInCodePage;
    ScanFolder(icq + "\\Chats", list, nullptr, &notInCodePage);
    EXPECT_EQ(list, std::vector<std::string>{plain});
    std::sort(notInCodePage.begin(), notInCodePage.end());
    EXPECT_EQ(notInCodePage, (std::vector<std::string>{icq + "\\Chats\\?.txt", icq + "\\Chats\\??"}));
}

}  // namespace
