/*
 * Checks DirectoryEnumeration, which walks the entries that match a pattern. HasEntry tells
 * whether there is a first entry, Next moves on and returns false at the end, and Entry gives the
 * current name, attributes, reparse flag and whether the name fits the code page. A mask decides
 * which hidden, system and directory entries are included. The fixture fills a fresh WorkFolder
 * with files of different attributes.
 */
#include "platform/DirectoryEnumeration.h"
#include "WorkFolder.h"

#include "FolderLink.h"
#include "WideNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The loop starts with HasEntry and goes on while Next returns true. The map keeps names in byte
// order, so listings compare in a fixed order.
std::map<std::string, DWORD> Enumerate(const std::string& pattern, DWORD mask) {
    std::map<std::string, DWORD> found;
    DirectoryEnumeration entries(pattern, mask);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) found[entries.Entry().name] = entries.Entry().attributes;
    return found;
}

// Names come out in map order, so "Sub" sorts before the lower-case names.
std::vector<std::string> Names(const std::map<std::string, DWORD>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    return names;
}

class DirectoryEnumerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(work / "plain.txt", "p");
        WriteBytes(work / "noextension", "n");
        WriteBytes(work / "hidden.dat", "h");
        WriteBytes(work / "system.dat", "s");
        WriteBytes(work / "readonly.dat", "r");
        std::filesystem::create_directories(work / "Sub");
        // SetFileAttributesA replaces every attribute with the one given, so each file carries
        // exactly one.
        SetFileAttributesA((work / "hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesA((work / "system.dat").c_str(), FILE_ATTRIBUTE_SYSTEM);
        SetFileAttributesA((work / "readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    WorkFolder work;
};

TEST_F(DirectoryEnumerationTest, MaskSixtyThreeAdmitsEveryEntry) {
    // The listing also includes "." and "..", and "tmp", which is already in the work folder since
    // SetUp does not make it.
    const auto found = Enumerate(work / "*.*", AnyFileAttributes);
    EXPECT_EQ(Names(found), (std::vector<std::string>{".", "..", "Sub", "hidden.dat", "noextension", "plain.txt",
                                                      "readonly.dat", "system.dat", "tmp"}));
    EXPECT_TRUE(found.at("hidden.dat") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(found.at("Sub") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(DirectoryEnumerationTest, AMaskPassesOverHiddenSystemAndDirectoryEntriesItDoesNotName) {
    // Read-only and archive entries need no bit: only the four excluding attributes do.
    EXPECT_EQ(Names(Enumerate(work / "*.*", 0)), (std::vector<std::string>{"noextension", "plain.txt", "readonly.dat"}));
    // Naming the hidden bit admits hidden.dat, but Sub and system.dat are still left out.
    EXPECT_EQ(Names(Enumerate(work / "*.*", FILE_ATTRIBUTE_HIDDEN)),
              (std::vector<std::string>{"hidden.dat", "noextension", "plain.txt", "readonly.dat"}));
    // Pattern and mask combine: only .dat names match, and system.dat is admitted while hidden.dat
    // stays out.
    EXPECT_EQ(Names(Enumerate(work / "*.dat", FILE_ATTRIBUTE_SYSTEM)),
              (std::vector<std::string>{"readonly.dat", "system.dat"}));
}

TEST(DirectoryEnumeration, AFolderThatCannotBeSearchedHasNoEntries) {
    WorkFolder work;
    // A missing folder, a pattern with no matches and an over-long path each give no entries, not
    // an error.
    EXPECT_FALSE(DirectoryEnumeration(work / "missing\\*.*").HasEntry());
    EXPECT_FALSE(DirectoryEnumeration(work / "*.nothing").HasEntry());
    EXPECT_FALSE(DirectoryEnumeration(work / std::string(400, 'x') + "\\*.*").HasEntry());
    DirectoryEnumeration empty(work / "*.nothing");
    // Next on an enumeration without entries returns false rather than failing.
    EXPECT_FALSE(empty.Next());
}

TEST(DirectoryEnumeration, ReportsLinksToFolders) {
    WorkFolder work;
    std::filesystem::create_directories(work / "Target");
    const FolderLink link(work / "Link", work / "Target");
    // FolderLink reports whether the link was made; without it there is nothing to test.
    if (!link.Made()) GTEST_SKIP() << "this system makes no links to folders";
    std::map<std::string, bool> reparse;
    DirectoryEnumeration entries(work / "*.*");
    // The link reports itself as a reparse point; its target folder does not.
    for (bool more = entries.HasEntry(); more; more = entries.Next()) reparse[entries.Entry().name] = entries.Entry().IsReparsePoint();
    EXPECT_TRUE(reparse.at("Link"));
    EXPECT_FALSE(reparse.at("Target"));
}

TEST(DirectoryEnumeration, NamesTheCodePageCannotWriteAreToldApartNotReplacedByALookAlike) {
    if (GetACP() != 1252) GTEST_SKIP() << "the names are chosen for code page 1252; this system has " << GetACP();
    WorkFolder work;
    // Files are made through wide names, so names outside code page 1252 really exist on disk.
    const std::wstring folder = WideText(work.Path()) + L"\\";
    // Without care A with macron reads as "A.txt", the name of the other file.
    for (const wchar_t* name : {L"A.txt", L"\u0100.txt", L"M\u00FCller.txt", L"\u65E5\u672C.txt"})
        ASSERT_TRUE(WriteWideNamedFile(folder + name, "x"));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\u041F\u0430\u043F\u043A\u0430").c_str(), nullptr));

    std::map<std::string, bool> fits;
    DirectoryEnumeration entries(work / "*.*");
    for (bool more = entries.HasEntry(); more; more = entries.Next()) fits[entries.Entry().name] = entries.Entry().nameFitsCodePage;
    EXPECT_EQ(fits, (std::map<std::string, bool>{{".", true}, {"..", true}, {"?.txt", false}, {"??.txt", false},
                                                 {"?????", false}, {"A.txt", true}, {"M\xFCller.txt", true}, {"tmp", true}}));
}

}  // namespace
