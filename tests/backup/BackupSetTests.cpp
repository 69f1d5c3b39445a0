/*
 * Checks BuildBackupSet against real folders laid out by the MessengerFolderTest fixture. Each
 * test makes files under the messenger folder with Make and calls BuildBackupSet with three
 * category switches: chats, database folders and bookmarks. It then compares the returned path
 * list, the left-out report and the manifest file that was written. Raw manifest text is read back
 * through ManifestLines, and keys and values through ManifestReader. Tests that need code page
 * 1252 or folder links skip themselves on systems that lack them.
 */
#include "backup/BackupLeftOut.h"
#include "backup/BackupSet.h"
#include "backup/Manifest.h"
#include "platform/CodePageNames.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "MessengerFixture.h"

#include "FolderLink.h"
#include "WideNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The manifest's lines, blank ones dropped (the profile writer may put them between
// sections, and readers ignore them).
std::vector<std::string> ManifestLines(const std::string& path) {
    std::vector<std::string> lines;
    // ReadBytes gives the whole file at once, so getline splits it on '\n' only and any CR stays
    // at the end of each line.
    std::istringstream in(ReadBytes(path));
    for (std::string line; std::getline(in, line);) {
        // The manifest uses CRLF line ends, so "[Chats]\r" must become "[Chats]" before it is
        // compared with the expected text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The check follows the CR strip, so a bare "\r\n" line is dropped as well.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// These are the two lines every manifest starts with: a WARNING section holding one REM key. Tests
// compare them both as raw lines and through the reader.
const std::string HeaderLines[] = {"[WARNING]", "REM=Do NOT delete this file, you will need it to restore your ICQ files !"};

// The names are taken by value, so the caller's vector keeps its order. This is used wherever the
// order of files within one folder is left to the directory scan.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

using BackupSetTest = MessengerFolderTest;

TEST_F(BackupSetTest, ThreeChatsAndTwoDatabaseFilesMakeTheWorkedManifest) {
    const std::vector<std::string> chats{Make("Chats\\alice.txt"), Make("Chats\\bob.txt"), Make("Chats\\carol.rtf")};
    const std::vector<std::string> databases{Make("2000a\\123456.dat"), Make("2000a\\123456.idx")};
    // The bookmarks switch is false below, so this file must appear neither in the list nor in the
    // left-out report.
    Make("Bookmark\\not chosen.url");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, true, false, manifestPath, list, leftOut);

    // The six entries are three chats, then two database files, then the manifest, which comes
    // last.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(Sorted({list[0], list[1], list[2]}), chats);
    EXPECT_EQ(Sorted({list[3], list[4]}), databases);
    EXPECT_EQ(list[5], manifestPath);
    EXPECT_TRUE(leftOut.empty());

    // The scan's order decides the numbering; the manifest follows the list.
    const std::vector<std::string> expected{HeaderLines[0],
                                            HeaderLines[1],
                                            "[Chats]",
                                            "Filename0=" + ExtractFileName(list[0]),
                                            "Filename1=" + ExtractFileName(list[1]),
                                            "Filename2=" + ExtractFileName(list[2]),
                                            "[2000a]",
                                            "Filename0=" + ExtractFileName(list[3]),
                                            "Filename1=" + ExtractFileName(list[4])};
    // The expected text is built from the list's own order, so the test fixes that section
    // numbering follows the list without fixing the scan order.
    EXPECT_EQ(ManifestLines(manifestPath), expected);
}

TEST_F(BackupSetTest, WithNoCategoryTheManifestHoldsOnlyItsHeaderAndIsTheOnlyEntry) {
    Make("Chats\\a.txt");
    Make("NewDB\\b.dat");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    // With every switch off, the files that exist are not looked at, and the manifest still gets
    // written and listed.
    BuildBackupSet(false, false, false, manifestPath, list, leftOut);
    EXPECT_EQ(list, std::vector<std::string>{manifestPath});
    EXPECT_EQ(ManifestLines(manifestPath), std::vector<std::string>(std::begin(HeaderLines), std::end(HeaderLines)));
}

TEST_F(BackupSetTest, FoldersThatYieldNoFilesLeaveNoSection) {
    // The folders below get no collected files for different reasons. NewDB is empty. DBase holds
    // only a file whose name starts with a dot. Db99b's file sits under a folder whose name starts
    // with a dot. Bookmark has only subfolders.
    fs::create_directories(icq + "\\NewDB");        // empty
    Make("DBase\\.only a dot name");
    Make("Db99b\\.hidden folder\\x.dat");
    fs::create_directories(icq + "\\Bookmark\\Sub");  // folders but no files
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    // Chats and 2000a are never created, so a missing category folder must be passed over without
    // an error.
    BuildBackupSet(true, true, true, manifestPath, list, leftOut);  // no Chats, no 2000a at all
    EXPECT_EQ(list, std::vector<std::string>{manifestPath});
    EXPECT_EQ(ManifestLines(manifestPath), std::vector<std::string>(std::begin(HeaderLines), std::end(HeaderLines)));
}

// The files are made in an order unlike the expected one, so the list shows BuildBackupSet's own
// visiting order: Chats, NewDB, DBase, Db99b, 2000a, Bookmark.
TEST_F(BackupSetTest, CategoriesAndDatabaseFoldersComeInTheirVisitingOrder) {
    Make("Bookmark\\site.url");
    Make("2000a\\a2000.dat");
    Make("Db99b\\b99.dat");
    Make("DBase\\base.dat");
    Make("NewDB\\new.dat");
    Make("Chats\\chat.txt");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, true, true, manifestPath, list, leftOut);
    // Each folder holds one file, so the whole list can be compared exactly, with no sorting.
    EXPECT_EQ(list, (std::vector<std::string>{icq + "\\Chats\\chat.txt", icq + "\\NewDB\\new.dat", icq + "\\DBase\\base.dat",
                                              icq + "\\Db99b\\b99.dat", icq + "\\2000a\\a2000.dat",
                                              icq + "\\Bookmark\\site.url", manifestPath}));
    EXPECT_EQ(ManifestLines(manifestPath),
              (std::vector<std::string>{HeaderLines[0], HeaderLines[1], "[Chats]", "Filename0=chat.txt", "[NewDB]",
                                        "Filename0=new.dat", "[DBase]", "Filename0=base.dat", "[Db99b]",
                                        "Filename0=b99.dat", "[2000a]", "Filename0=a2000.dat", "[Bookmark]",
                                        "Filename0=site.url"}));
}

TEST_F(BackupSetTest, TwelveFilesAreNumberedInDecimalFromZero) {
    // Twelve files push the index past one digit, so Filename10 and Filename11 show the numbering
    // is plain decimal.
    for (int i = 0; i < 12; ++i) Make("Chats\\chat" + std::to_string(i) + ".txt");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    ASSERT_EQ(list.size(), 13u);
    const ManifestReader manifest(manifestPath);
    // Keys returns keys in file order. Chats come first in the list, so key i must name list[i].
    const std::vector<std::string> keys = manifest.Keys("Chats");
    ASSERT_EQ(keys.size(), 12u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], "Filename" + std::to_string(i));
        // The "ERROR" default comes back for a missing key, which makes a gap show up as a
        // mismatch.
        EXPECT_EQ(manifest.Value("Chats", keys[i], "ERROR"), ExtractFileName(list[i]));
    }
}

TEST_F(BackupSetTest, OfDatabaseFilesSharingABareNameOnlyTheLastCollectedIsCarried) {
    Make("NewDB\\Owner.dat", "old release");
    Make("NewDB\\new only.dat");
    Make("2000a\\first.dat");
    // NewDB is visited before 2000a, so this copy is collected later. The NewDB copy is the one
    // left out, even though the names differ in case.
    Make("2000a\\OWNER.DAT", "current release");  // the same name as Windows compares them
    Make("2000a\\last.dat");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, true, false, manifestPath, list, leftOut);

    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0].path, icq + "\\NewDB\\Owner.dat");
    EXPECT_EQ(leftOut[0].reason, LeftOutReason::DatabaseCollectedLater);
    // The report marks this case byDesign, unlike an accidental loss.
    EXPECT_TRUE(leftOut[0].reason.byDesign) << "the newest release's copy is the one a backup needs";

    EXPECT_EQ(std::count(list.begin(), list.end(), icq + "\\2000a\\OWNER.DAT"), 1);
    // Five entries: "new only.dat", the three 2000a files and the manifest.
    EXPECT_EQ(list.size(), 5u);
    const ManifestReader manifest(manifestPath);
    // NewDB keeps one key numbered from 0, so the numbering counts carried files, not scanned
    // ones.
    EXPECT_EQ(manifest.Keys("NewDB"), std::vector<std::string>{"Filename0"});
    EXPECT_EQ(manifest.Value("NewDB", "Filename0", "ERROR"), "new only.dat");
    EXPECT_EQ(manifest.Keys("2000a"), (std::vector<std::string>{"Filename0", "Filename1", "Filename2"}));
    std::vector<std::string> values;
    for (const std::string& key : manifest.Keys("2000a")) values.push_back(manifest.Value("2000a", key, "ERROR"));
    // The sort is by byte value, so the upper-case "OWNER.DAT" sorts before the lower-case names.
    EXPECT_EQ(Sorted(values), (std::vector<std::string>{"OWNER.DAT", "first.dat", "last.dat"}));
}

// Chats and bookmarks are never left out for their names: one whose bare name another
// file of the backup has is stored under a name made from its subfolders, numbered when
// a file has that name too, and the manifest lists it so.
TEST_F(BackupSetTest, ChatsAndBookmarksOfOneNameAreEachStoredUnderANameOfTheirOwn) {
    const std::string top = Make("Chats\\Alice.txt", "top");
    const std::string sub = Make("Chats\\2001\\Alice.txt", "2001");
    const std::string deeper = Make("Chats\\2001\\March\\ALICE.TXT", "march");
    const std::string ownName = Make("Chats\\Alice (2001).txt", "a chat of the name the subfolder would give");
    const std::string bookmark = Make("Bookmark\\Alice.txt", "a bookmark");
    // This database file already has the name the deepest chat would be given from its subfolders.
    const std::string database = Make("2000a\\Alice (2001 March).TXT", "a database of the name a chat would get");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    std::vector<BackupSetEntry> entries;
    // Passing &entries asks for each carried file's section and stored name. Entries leave out the
    // manifest, so there are six of them against seven list paths.
    BuildBackupSet(true, true, true, manifestPath, list, leftOut, &entries);

    EXPECT_TRUE(leftOut.empty()) << leftOut.front().path << ": " << DescribeLeftOut(leftOut.front());
    ASSERT_EQ(list.size(), 7u);
    ASSERT_EQ(entries.size(), 6u);
    std::map<std::string, std::string> names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].path, list[i]);
        names[entries[i].path] = entries[i].name;
    }
    // How the names come about: top keeps "Alice.txt". sub would be "Alice (2001).txt", but
    // ownName has that name, so it gets " 2". deeper would be "ALICE (2001 March).TXT", which
    // matches the database name without regard to case, so it also gets " 2". The bookmark meets
    // top's name and becomes "Alice 2.txt".
    EXPECT_EQ(names, (std::map<std::string, std::string>{{top, "Alice.txt"},
                                                         {sub, "Alice (2001) 2.txt"},
                                                         {deeper, "ALICE (2001 March) 2.TXT"},
                                                         {ownName, "Alice (2001).txt"},
                                                         {bookmark, "Alice 2.txt"},
                                                         {database, "Alice (2001 March).TXT"}}));

    // Each manifest entry names its file's stored name, in the list's order.
    const ManifestReader manifest(manifestPath);
    // at runs across all three sections, so each entry is matched once against the manifest in
    // list order.
    std::size_t at = 0;
    // Chats, 2000a, Bookmark is the visiting order, so it is also the order these entries take in
    // the list.
    for (const char* section : {"Chats", "2000a", "Bookmark"})
        for (const std::string& key : manifest.Keys(section)) {
            ASSERT_LT(at, entries.size());
            EXPECT_EQ(entries[at].section, section);
            EXPECT_EQ(manifest.Value(section, key, "ERROR"), entries[at++].name) << section << " " << key;
        }
    // This shows that no entry is missing from the manifest.
    EXPECT_EQ(at, entries.size());
}

// Names that a language's collation takes as equal (sharp s and "ss", the ligature and
// "ae", a name with a soft hyphen) are different files to the file system, so none of
// them collides with another.
TEST_F(BackupSetTest, NamesThatOnlyReadAlikeAreAllCarried) {
    // The pairs are the ones the comment above names. The last name differs from restore.ini only
    // by the soft hyphen, so it must not count as a manifest look-alike either.
    const std::vector<std::string> chats{Make("Chats\\Stra\xDF" "e.txt"), Make("Chats\\Strasse.txt"),
                                         Make("Chats\\\xE6.txt"), Make("Chats\\ae.txt"), Make("Chats\\a\xAD" "b.txt"),
                                         Make("Chats\\ab.txt"), Make("Chats\\restore\xAD.ini")};
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when leftOut is not empty.
    EXPECT_TRUE(leftOut.empty()) << leftOut.front().path << ": " << DescribeLeftOut(leftOut.front());
    // The manifest path is the last entry; it is dropped so that only the chats are compared.
    list.pop_back();
    EXPECT_EQ(Sorted(list), Sorted(chats));
}

TEST_F(BackupSetTest, FilesNamedLikeTheManifestAreLeftOut) {
    const std::string asMember = Make("Chats\\restore.ini");
    // The look-alike check covers both manifest names, in any case and inside subfolders.
    const std::string asSource = Make("Chats\\Sub\\RESTOREBUF.tmp");
    const std::string kept = Make("Chats\\kept.txt");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    EXPECT_EQ(list, (std::vector<std::string>{kept, manifestPath}));
    ASSERT_EQ(leftOut.size(), 2u);
    for (const LeftOutFile& file : leftOut) EXPECT_EQ(file.reason, LeftOutReason::ManifestLookAlike) << file.path;
    EXPECT_EQ(Sorted({leftOut[0].path, leftOut[1].path}), Sorted({asMember, asSource}));
    EXPECT_EQ(ManifestLines(manifestPath),
              (std::vector<std::string>{HeaderLines[0], HeaderLines[1], "[Chats]", "Filename0=kept.txt"}));
}

// A name the code page cannot write would come back from the ANSI search as a best-fit
// look-alike (A with macron as "A.txt") and carry another file's data under its entry.
TEST_F(BackupSetTest, FilesAndFoldersWhoseNamesTheCodePageCannotWriteAreLeftOutWithThatReason) {
    // Whether a name can be written depends on the ANSI code page, and the expected left-out paths
    // assume 1252.
    if (GetACP() != 1252) GTEST_SKIP() << "the names are chosen for code page 1252; this system has " << GetACP();
    const std::string plain = Make("Chats\\A.txt", "the real A.txt");
    const std::wstring chats = WideText(icq) + L"\\Chats\\";
    // The wide-character calls create names that the ANSI search can only report with replacement
    // characters.
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u0100.txt", "A with macron"));
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u65E5\u672C.txt", "nihon"));
    // A folder with an unwritable name is reported itself and not entered, so inner.txt shows up
    // neither in the list nor in the report.
    ASSERT_TRUE(CreateDirectoryW((chats + L"\u65E5\u672C").c_str(), nullptr));
    ASSERT_TRUE(WriteWideNamedFile(chats + L"\u65E5\u672C\\inner.txt", "inside"));

    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    EXPECT_EQ(list, (std::vector<std::string>{plain, manifestPath}));
    std::vector<std::string> leftOutPaths;
    for (const LeftOutFile& file : leftOut) {
        EXPECT_EQ(file.reason, LeftOutReason::NameNotRepresentable) << file.path;
        EXPECT_EQ(file.detail, NotInSystemCodePage()) << file.path;
        leftOutPaths.push_back(file.path);
    }
    EXPECT_EQ(Sorted(leftOutPaths), Sorted({icq + "\\Chats\\?.txt", icq + "\\Chats\\??.txt", icq + "\\Chats\\??"}));
    EXPECT_EQ(ManifestLines(manifestPath),
              (std::vector<std::string>{HeaderLines[0], HeaderLines[1], "[Chats]", "Filename0=A.txt"}));
}

TEST_F(BackupSetTest, ALeftoverManifestIsRemovedFirst) {
    // The old manifest has extra entries and an extra [UIN] section. None of them may survive, so
    // the new manifest must replace the old file rather than merge into it.
    WriteBytes(manifestPath, "[WARNING]\r\nREM=old\r\n[Chats]\r\nFilename0=gone.txt\r\nFilename1=gone too.txt\r\n[UIN]\r\nx=y\r\n");
    Make("Chats\\new.txt");
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    EXPECT_EQ(ManifestLines(manifestPath),
              (std::vector<std::string>{HeaderLines[0], HeaderLines[1], "[Chats]", "Filename0=new.txt"}));
}

TEST_F(BackupSetTest, AManifestThatCannotBeWrittenRaisesWithItsPath) {
    Make("Chats\\a.txt");
    // The "missing" folder is never created, so writing the manifest fails.
    const std::string unwritable = work / "missing\\restorebuf.TMP";
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    try {
        BuildBackupSet(true, false, false, unwritable, list, leftOut);
        FAIL() << "no failure raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Unable to write to " + unwritable);
    }
    // a.txt was found, yet the list must stay empty once the manifest write has failed.
    EXPECT_TRUE(list.empty()) << "no path is listed for a manifest that was not written";
}

TEST_F(BackupSetTest, LinkedFoldersAreReportedNotEntered) {
    Make("Chats\\a.txt");
    fs::create_directories(icq + "\\Elsewhere");
    WriteBytes(icq + "\\Elsewhere\\far.txt", "far");
    const std::string link = icq + "\\Chats\\Linked";
    // The link points Chats\Linked at a folder outside Chats, so entering it would pick up
    // far.txt.
    const FolderLink linked(link, icq + "\\Elsewhere");
    // Made() is false when the system refuses to create a folder link.
    if (!linked.Made()) GTEST_SKIP() << "this system makes no links to folders";
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, false, false, manifestPath, list, leftOut);
    EXPECT_EQ(list, (std::vector<std::string>{icq + "\\Chats\\a.txt", manifestPath}));
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0].path, link);
    EXPECT_EQ(leftOut[0].reason, LeftOutReason::LinkedFolder);
}

// An empty ICQDirectory makes the folders "\Chats", "\NewDB"... at the root of the
// current drive, the drive of the work folder here. The test puts files of unique names
// there and takes them away again, with the folders it made.
TEST_F(BackupSetTest, AnEmptyMessengerDirectoryLooksAtTheRootOfTheCurrentDrive) {
    // The drive letter and colon, as in "C:", become that drive's root, "C:\".
    const std::string root = work.Path().substr(0, 2) + "\\";
    // The process id keeps these names distinct from other runs that use the same root.
    const std::string unique = "brimvel test " + std::to_string(GetCurrentProcessId());
    // A RootFile creates its folder only when the folder is missing and remembers whether it did.
    // The destructor therefore removes the file every time but removes only a folder it made
    // itself.
    struct RootFile {
        std::string folder, path;
        bool madeFolder;
        RootFile(const std::string& folder, const std::string& name)
            : folder(folder), path(folder + "\\" + name), madeFolder(CreateDirectoryA(folder.c_str(), nullptr) != 0) {
            WriteBytes(path, "at the root");
        }
        ~RootFile() {
            RemoveFile(path);
            if (madeFolder) RemoveDirectoryA(folder.c_str());
        }
    };
    const RootFile chat(root + "Chats", unique + ".txt");
    const RootFile database(root + "2000a", unique + ".dat");
    // Root-relative paths resolve on the current drive, so the work folder's drive is made
    // current.
    ASSERT_TRUE(SetCurrentDirectoryA(work.Path().c_str()));

    // An empty messenger folder turns every category path into a root-relative path such as
    // "\Chats".
    ICQDirectory.clear();
    std::vector<std::string> list;
    std::vector<LeftOutFile> leftOut;
    BuildBackupSet(true, true, false, manifestPath, list, leftOut);
    // The root folders may hold other files, so only these two are searched for, as root-relative
    // paths.
    const auto chatAt = std::find(list.begin(), list.end(), "\\Chats\\" + unique + ".txt");
    const auto databaseAt = std::find(list.begin(), list.end(), "\\2000a\\" + unique + ".dat");
    EXPECT_NE(chatAt, list.end());
    EXPECT_NE(databaseAt, list.end());
    // Chats are visited before 2000a, so the chat must come earlier in the list.
    EXPECT_LT(chatAt, databaseAt);
    EXPECT_EQ(list.back(), manifestPath);
}

}  // namespace
