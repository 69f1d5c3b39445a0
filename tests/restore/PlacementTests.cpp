/*
 * Tests how a restore places extracted files into the installation. TovekMoveFile takes one
 * manifest section's file names and moves each file from the extraction folder to the folder that
 * section and the registry's release markers call for, showing an error dialog for each move that
 * fails. Given a PlacementRun instead of dialogs it only plans, after which ClassifyPlanned,
 * PlacePlanned and RetryHeldPlacements are called in that order. RestoreFixture supplies the
 * installation and extraction folders, the markers and the manifest.
 */
#include "restore/Placement.h"

#include "RestoreFixture.h"
#include "ScriptedDialogs.h"
#include "app/LegacyPlacement.h"
#include "backup/Manifest.h"
#include "platform/SystemErrors.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(IsNewDatabaseSection, OnlyTheThreeNewLayoutsExactly) {
    for (const char* name : {"2000a", "Db99b", "NewDB"}) EXPECT_TRUE(IsNewDatabaseSection(name)) << name;
    // The match is exact and with case: newdb and 2000A are refused like the old sections.
    for (const char* name : {"DBase", "Chats", "UIN", "Bookmark", "newdb", "2000A", ""}) EXPECT_FALSE(IsNewDatabaseSection(name)) << name;
}

// Where one section's file ends up, for each release the registry can name.
TEST(TovekMoveFile, PlacesEverySectionAsTheReleaseDemands) {
    // Order does not matter here, since the expected folders are sorted before comparing.
    const std::vector<std::string> allFour = {"2000a", "Db99b", "NewDB", "DBase"};
    const struct {
        bool marker99b, marker2000a;
        const char* section;
        std::vector<std::string> folders;  // where the file must be afterwards
    } cases[] = {
        {false, false, "Chats", {"Chats"}},   {false, false, "UIN", {"UIN"}},      {false, false, "Bookmark", {"Bookmark"}},
        {false, false, "2000a", {"2000a"}},   {false, false, "NewDB", {"NewDB"}},  {false, false, "DBase", {"DBase"}},
        {false, false, "Db99b", {"Db99b"}},
        {true, false, "2000a", allFour},      {true, false, "NewDB", allFour},     {true, false, "Db99b", allFour},
        {true, false, "DBase", {"Db99b"}},    {true, false, "Chats", {"Chats"}},   {true, false, "UIN", {"UIN"}},
        {true, false, "Bookmark", {"Bookmark"}},
        {false, true, "2000a", {"2000a"}},    {false, true, "NewDB", {"2000a"}},   {false, true, "DBase", {"2000a"}},
        {false, true, "Db99b", {"2000a"}},    {false, true, "Chats", {"Chats"}},   {false, true, "UIN", {"UIN"}},
        {false, true, "Bookmark", {"Bookmark"}},
        {true, true, "NewDB", {"2000a"}},     {true, true, "Db99b", {"2000a"}},    {true, true, "DBase", {"2000a"}},
        {true, true, "Chats", {"Chats"}},
    };
    for (const auto& c : cases) {
        // Names the case, for example "DBase 99b".
        const std::string what = std::string(c.section) + (c.marker99b ? " 99b" : "") + (c.marker2000a ? " 2000a" : "");
        RestoreFixture f;
        f.SetVersion(c.marker99b, c.marker2000a);
        WriteBytes(f.InTemp("file.dat"), "data of " + what);
        f.WriteManifest(std::string("[") + c.section + "]\r\nFilename0=file.dat\r\n");
        ScriptedDialogs dialogs;
        const std::string directoryBefore = fs::current_path().string();
        TovekMoveFile(c.section, ManifestReader(f.InTemp("restore.ini")), dialogs);

        std::vector<std::string> found;
        // Every folder of the installation is searched, so a copy in an unexpected folder fails
        // the case too.
        for (const std::string& folder : FolderEntries(f.icq))
            if (fs::exists(f.InIcq(folder + "\\file.dat"))) {
                found.push_back(folder);
                EXPECT_EQ(ReadBytes(f.InIcq(folder + "\\file.dat")), "data of " + what);
            }
        std::vector<std::string> expected = c.folders;
        // found comes in FolderEntries order, so expected is sorted the same way.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << what;
        // The extracted file is gone afterwards, even when it was copied to four folders.
        EXPECT_FALSE(fs::exists(f.InTemp("file.dat"))) << what;
        EXPECT_TRUE(dialogs.shown.empty()) << what;
        // TovekMoveFile must not change the current folder.
        EXPECT_EQ(fs::current_path().string(), directoryBefore) << "the current folder is left alone";
    }
}

TEST(TovekMoveFile, CopyToAllMakesTheFourFoldersEvenWithoutFiles) {
    RestoreFixture f;
    f.SetVersion(true, false);
    // absent.dat is not in the extraction folder, yet the four folders are made and no dialog is
    // shown.
    f.WriteManifest("[NewDB]\r\nFilename0=absent.dat\r\n");
    ScriptedDialogs dialogs;
    TovekMoveFile("NewDB", ManifestReader(f.InTemp("restore.ini")), dialogs);
    EXPECT_EQ(FolderEntries(f.icq), (std::vector<std::string>{"2000a", "DBase", "Db99b", "NewDB"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(TovekMoveFile, ALaterSectionReplacesTheFileOfAnEarlierOne) {
    RestoreFixture f;
    f.SetVersion(false, true);
    // Under 2000a both sections go to 2000a, so the second move must write over the first one's
    // file.
    f.WriteManifest("[2000a]\r\nFilename0=Owner.dat\r\n[NewDB]\r\nFilename0=Owner.dat\r\n");
    const ManifestReader manifest(f.InTemp("restore.ini"));
    ScriptedDialogs dialogs;
    WriteBytes(f.InTemp("Owner.dat"), "from 2000a");
    TovekMoveFile("2000a", manifest, dialogs);
    WriteBytes(f.InTemp("Owner.dat"), "from NewDB");
    TovekMoveFile("NewDB", manifest, dialogs);
    EXPECT_EQ(ReadBytes(f.InIcq("2000a\\Owner.dat")), "from NewDB");
    EXPECT_TRUE(dialogs.shown.empty());
}

// A source that is read-only loses read-only, hidden and system and keeps only archive; without
// read-only, hidden is kept.
TEST(TovekMoveFile, ReadOnlyFilesKeepAtMostTheArchiveAttribute) {
    const struct {
        DWORD source;
        DWORD expected;
    } cases[] = {
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_NORMAL},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& c : cases) {
        RestoreFixture f;
        fs::create_directories(f.InIcq("Chats"));
        WriteBytes(f.InIcq("Chats\\old.txt"), "old");
        // The old target is read-only, so replacing it must get past that too.
        SetFileAttributesA(f.InIcq("Chats\\old.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteBytes(f.InTemp("old.txt"), "new");
        SetFileAttributesA(f.InTemp("old.txt").c_str(), c.source);
        f.WriteManifest("[Chats]\r\nFilename0=old.txt\r\n");
        ScriptedDialogs dialogs;
        TovekMoveFile("Chats", ManifestReader(f.InTemp("restore.ini")), dialogs);
        EXPECT_TRUE(dialogs.shown.empty()) << c.source;
        EXPECT_EQ(ReadBytes(f.InIcq("Chats\\old.txt")), "new");
        // Wine reports the archive attribute on every file, so only its presence is checked.
        const DWORD attributes = RestoreFixture::Attributes(f.InIcq("Chats\\old.txt"));
        const DWORD cleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        // Only the three cleared bits are compared exactly.
        EXPECT_EQ(attributes & cleared, c.expected & cleared) << c.source;
        if (c.expected & FILE_ATTRIBUTE_ARCHIVE) {
            EXPECT_TRUE(attributes & FILE_ATTRIBUTE_ARCHIVE) << c.source;
        }
    }
}

TEST(TovekMoveFile, ValuesThatAreNotBareNamesOrNameNoFileArePassedOver) {
    RestoreFixture f;
    WriteBytes(f.work / "outside.txt", "outside the extraction folder");
    fs::create_directories(f.InTemp("sub"));
    WriteBytes(f.InTemp("sub\\inner.txt"), "in a subfolder");
    WriteBytes(f.InTemp("twice.txt"), "placed once");
    // Of all these only twice.txt may arrive, and only once: paths leading out, into a subfolder
    // by either slash, the dot names, NUL, a missing file and an empty value are all passed over
    // without a dialog.
    f.WriteManifest("[Chats]\r\n"
                    "a=..\\outside.txt\r\nb=" + (f.work / "outside.txt") + "\r\nc=sub\\inner.txt\r\nd=sub/inner.txt\r\n"
                    "e=..\r\nf=.\r\ng=NUL\r\nh=missing.txt\r\ni=twice.txt\r\nj=twice.txt\r\nk=\r\n");
    ScriptedDialogs dialogs;
    TovekMoveFile("Chats", ManifestReader(f.InTemp("restore.ini")), dialogs);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(FolderEntries(f.InIcq("Chats")), std::vector<std::string>{"twice.txt"});
    // Nothing outside the extraction folder or in its subfolder is touched.
    EXPECT_EQ(ReadBytes(f.work / "outside.txt"), "outside the extraction folder");
    EXPECT_TRUE(fs::exists(f.InTemp("sub\\inner.txt")));
}

TEST(TovekMoveFile, AFailedMoveKeepsTheOldTargetAndTheNewFile) {
    // Either file may be held open without sharing, by the running messenger or another program.
    for (const bool holdTarget : {true, false}) {
        SCOPED_TRACE(holdTarget ? "the target held" : "the source held");
        RestoreFixture f;
        fs::create_directories(f.InIcq("Chats"));
        const std::string target = f.InIcq("Chats\\held.txt");
        const std::string source = f.InTemp("held.txt");
        WriteBytes(target, "old");
        WriteBytes(source, "new");
        f.WriteManifest("[Chats]\r\nFilename0=held.txt\r\n");
        const std::string held = holdTarget ? target : source;
        // Share mode 0 holds the file open without sharing, so the move can neither replace nor
        // remove it.
        HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(holder, INVALID_HANDLE_VALUE);
        // Where the file cannot be held the case is recorded as failed and skipped.
        if (holder == INVALID_HANDLE_VALUE) continue;
        ScriptedDialogs dialogs;
        TovekMoveFile("Chats", ManifestReader(f.InTemp("restore.ini")), dialogs);
        // Closed only after the call, so the move was tried while the file was held.
        CloseHandle(holder);

        EXPECT_EQ(dialogs.shown.size(), 1u);
        for (const auto& shown : dialogs.shown) {
            EXPECT_EQ(shown.kind, DialogKind::Error);
            // The system's words for a file held open, never a bare code.
            EXPECT_EQ(shown.text, "Unable to move file " + source + " to " + target + ".\n\n" + HeldOpenReason());
        }
        EXPECT_EQ(ReadBytes(target), "old");
        EXPECT_EQ(ReadBytes(source), "new");
        EXPECT_EQ(FolderEntries(f.InIcq("Chats")), std::vector<std::string>{"held.txt"}) << "no sibling left behind";
    }
}

TEST(TovekMoveFile, AFailedCopyIsShownAndTheOthersGoOn) {
    RestoreFixture f;
    f.SetVersion(true, false);
    // A folder in the file's place makes that one move fail with access denied.
    fs::create_directories(f.InIcq("Db99b\\Contacts.dat"));  // a folder where the file should go
    WriteBytes(f.InTemp("Contacts.dat"), "contacts");
    f.WriteManifest("[Db99b]\r\nFilename0=Contacts.dat\r\n");
    ScriptedDialogs dialogs;
    TovekMoveFile("Db99b", ManifestReader(f.InTemp("restore.ini")), dialogs);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Unable to move file " + f.InTemp("Contacts.dat") + " to " + f.InIcq("Db99b\\Contacts.dat") +
                                         ".\n\n" + SystemErrorText(ERROR_ACCESS_DENIED));
    // The other three copies are still made.
    for (const char* folder : {"2000a", "NewDB", "DBase"})
        EXPECT_EQ(ReadBytes(f.InIcq(std::string(folder) + "\\Contacts.dat")), "contacts") << folder;
    EXPECT_EQ(ReadBytes(f.InTemp("Contacts.dat")), "contacts") << "kept: the one copy of what did not reach Db99b";
}

// Targets are found as Windows finds names, in any case, from one listing of their folder:
// a name there in another case is replaced under the spelling it has (under Wine a new
// name is made as spelt, so taking it for new would leave two files differing in case).
TEST(ClassifyPlanned, FindsTargetsInAnyCaseAndReplacesThemAsSpelt) {
    // ClassifyPlanned compares the source with what is already there: no file gives New, the same
    // bytes Unchanged, other bytes Replaces even at the same size, and the target takes the
    // existing file's spelling.
    const struct {
        const char* existing;  // the file already in Chats, if any
        const char* existingBytes;
        TargetState state;
        const char* spelling;  // the one file Chats holds afterwards
    } cases[] = {
        {nullptr, "", TargetState::New, "chat.txt"},
        {"chat.txt", "older lines", TargetState::Replaces, "chat.txt"},
        {"Chat.TXT", "older lines", TargetState::Replaces, "Chat.TXT"},
        {"CHAT.txt", "the chat", TargetState::Unchanged, "CHAT.txt"},
        {"chat.TXT", "the cat!", TargetState::Replaces, "chat.TXT"},  // the same size, other bytes
    };
    for (const auto& c : cases) {
        const std::string what = c.existing ? c.existing : "none";
        RestoreFixture f;
        fs::create_directories(f.InIcq("Chats"));
        if (c.existing) WriteBytes(f.InIcq(std::string("Chats\\") + c.existing), c.existingBytes);
        WriteBytes(f.InTemp("chat.txt"), "the chat");
        PlacementRun run;
        // One planned entry pairs source and target with its section; plannedFolders names the
        // folder whose one listing is searched.
        run.planned.push_back({{f.InTemp("chat.txt"), f.InIcq("Chats\\chat.txt"), false}, "Chats"});
        run.plannedFolders.insert(f.InIcq("Chats"));
        ClassifyPlanned(run);
        EXPECT_EQ(run.planned[0].state, c.state) << what;
        EXPECT_EQ(run.planned[0].placement.target, f.InIcq(std::string("Chats\\") + c.spelling)) << what;
        // The file is then written under the spelling found, leaving one entry in Chats.
        PlacePlanned(run);
        EXPECT_TRUE(run.failures.empty()) << what;
        EXPECT_EQ(FolderEntries(f.InIcq("Chats")), std::vector<std::string>{c.spelling}) << what;
        EXPECT_EQ(ReadBytes(f.InIcq(std::string("Chats\\") + c.spelling)), "the chat") << what;
    }
}

// With a run, a copy held open is collected for one question later, and its source waits
// in the extraction folder until the last copy is in place.
TEST(TovekMoveFile, ACopyToAllSourceGoesOnlyAfterItsLastCopy) {
    RestoreFixture f;
    f.SetVersion(true, false);
    fs::create_directories(f.InIcq("DBase"));
    const std::string held = f.InIcq("DBase\\Owner.dat");
    WriteBytes(held, "old");
    WriteBytes(f.InTemp("Owner.dat"), "contacts");
    f.WriteManifest("[NewDB]\r\nFilename0=Owner.dat\r\n");
    PlacementRun run;
    run.installation = f.icq;
    run.layout.is99b = true;
    // The extraction folder without its trailing separator.
    run.sourceFolder = f.work.Temp().substr(0, f.work.Temp().size() - 1);
    // Maps each manifest file name to the path it was extracted to.
    run.expanded = {{"Owner.dat", f.InTemp("Owner.dat")}};
    // The DBase copy's old file is held open without sharing.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // With a run nothing moves yet: the one NewDB file is planned as four copies.
    TovekMoveFile("NewDB", ManifestReader(f.InTemp("restore.ini")), run);
    EXPECT_TRUE(run.placed.empty() && fs::exists(f.InTemp("Owner.dat"))) << "with a run the section is only planned";
    ASSERT_EQ(run.planned.size(), 4u);
    ClassifyPlanned(run);
    // Only the DBase copy has an old file, so the last planned entry is that one; the first has no
    // file yet.
    EXPECT_EQ(run.planned[3].state, TargetState::Replaces);
    EXPECT_EQ(run.planned[0].state, TargetState::New);
    PlacePlanned(run);

    EXPECT_TRUE(run.failures.empty()) << "a file held open is asked about later, not given up";
    // The held copy waits in held while the other three are placed.
    ASSERT_EQ(run.held.size(), 1u);
    EXPECT_EQ(run.held[0].target, held);
    EXPECT_EQ(run.placed.size(), 3u);
    EXPECT_EQ(ReadBytes(f.InTemp("Owner.dat")), "contacts") << "kept while a copy is missing";
    // Retrying while the file is still held leaves it waiting, and the source stays.
    RetryHeldPlacements(run);
    EXPECT_EQ(run.held.size(), 1u) << "still held";
    EXPECT_TRUE(fs::exists(f.InTemp("Owner.dat")));

    CloseHandle(holder);
    // Once the file is closed the retry places it, and as the last copy its source is removed.
    RetryHeldPlacements(run);
    EXPECT_TRUE(run.held.empty());
    EXPECT_EQ(ReadBytes(held), "contacts");
    EXPECT_FALSE(fs::exists(f.InTemp("Owner.dat"))) << "removed with its last copy in place";
    EXPECT_TRUE(run.failures.empty());
}

}  // namespace
