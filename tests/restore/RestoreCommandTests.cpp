#include "app/RestoreCommand.h"
#include "app/RestorePreviewQuestion.h"
#include "app/UndoCommand.h"
#include "platform/SystemErrors.h"
#include "restore/InstallationLock.h"
#include "restore/RestoreDialogs.h"
#include "restore/ReplacedFiles.h"
#include "messenger/HeldFiles.h"

#include "ArchiveBytes.h"
#include "CancelAfterFiles.h"
#include "RecordingProgressBar.h"
#include "RestoreFixture.h"
#include "ScriptedDialogs.h"
#include "WideTempFolder.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"
#include "platform/TempFiles.h"
#include "platform/WindowState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

struct FakeRestoreView : RestoreView {
    std::vector<std::string> calls;
    bool confirm = true;
    std::string chosen;

    void ShowICQDirectoryPage() override { calls.push_back("ShowICQDirectoryPage"); }
    bool RunOpenDialog(std::string& name) override {
        calls.push_back("RunOpenDialog");
        name = chosen;
        return confirm;
    }
    void StartMessenger(const std::string& program) override {
        calls.push_back("Start " + program);
        if (startFailure) startFailure();
    }
    RestoreChoices Choices() const override { return choices; }
    void RememberKeptFolder(const std::string& folder) override { calls.push_back("Remember " + folder); }
    std::function<void()> startFailure;
    RestoreChoices choices;
};

// Records the window's states in order, progress-bar changes included.
struct RecordingWindow : WindowState {
    std::vector<std::string> states;
    RecordingProgressBar bar;
    CancelAfterFiles cancel;
    std::string cancelOffered;

    void SetHourglassCursor() override { states.push_back("Hourglass"); }
    void SetDefaultCursor() override { states.push_back("DefaultCursor"); }
    void SetCaption(const std::string& caption) override { states.push_back("Caption=" + caption); }
    void SetApplicationTitle(const std::string& title) override { states.push_back("Title=" + title); }
    ProgressBar& Progress() override { return bar; }
    void OfferCancel(const std::string& work) override { cancelOffered = work; }
    void WithdrawCancel() override { cancelOffered.clear(); }
    CancelRequest& Cancel() override { return cancel; }
};

const std::vector<std::string> BusyThenIdle = {
    "Caption=Brimvel 2.30 - Please wait...", "Title=Brimvel 2.30 - Please wait...",
    "DefaultCursor", "Caption=Brimvel 2.30", "Title=Brimvel 2.30"};

struct RestoreCommandCase : RestoreFixture {
    FakeRestoreView view;
    RecordingWindow window;
    ScriptedDialogs dialogs;
    std::string archive = work / "backup.kiv";

    RestoreCommandCase() {
        BaseCaption = "Brimvel 2.30";
        view.chosen = archive;
        view.choices.keepParent = work / "kept";
    }
    RestoreOutcome Run() { return RestoreBackup1Click(view, window, dialogs); }
    // The question after a complete restore, naming where the replaced files were kept.
    std::string ConfirmText(const std::string& keptIn = std::string()) const {
        return "Your ICQ Backup is successfully restored to " + icq + ".\n\n" +
               (keptIn.empty() ? "" : "The files it replaced were kept in " + keptIn + ".\n\n") + "Do you want to start ICQ ?";
    }
    std::string PartlyRestoredText(const std::string& notRestored) const {
        return "Your ICQ Backup was not completely restored to " + icq + ". These files were not restored:\n\n" +
               notRestored + "\n\nDo you want to start ICQ ?";
    }
};

// The core works with the caller's tools and tells nothing itself: what it did is in the
// outcome, which TellRestoreOutcome turns into the window's closing question.
TEST(RunRestore, PlacesWithTheCallersToolsAndLeavesTheTellingToTheCaller) {
    RestoreCommandCase c;
    fs::create_directories(c.InIcq("Chats"));
    WriteBytes(c.InIcq("Chats\\chat.txt"), "an older chat");
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\nFilename0=chat.txt\r\n")},
    }));
    AskTheUser asking(c.dialogs);
    bool placing = false;
    std::vector<std::string> remembered;
    RestoreTools tools{c.window.bar, c.window.cancel, asking, c.dialogs, [&] { placing = true; },
                       [&](const std::string& folder) { remembered.push_back(folder); }};
    const std::string directoryBefore = fs::current_path().string();
    const RestoreOutcome outcome = RunRestore({c.archive, {c.icq, DatabaseLayout()}, TempDirectory, c.view.choices}, tools);
    EXPECT_EQ(fs::current_path().string(), directoryBefore) << "the current folder is left alone";

    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(placing);
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    ASSERT_FALSE(outcome.keptReplacedIn.empty());
    EXPECT_EQ(remembered, std::vector<std::string>{outcome.keptReplacedIn});
    EXPECT_TRUE(c.dialogs.shown.empty());
    EXPECT_TRUE(c.window.states.empty());
    EXPECT_TRUE(c.view.calls.empty());

    c.dialogs.answers = {DialogAnswer::No};
    EXPECT_FALSE(TellRestoreOutcome(outcome, c.archive, c.dialogs));
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, c.ConfirmText(outcome.keptReplacedIn));
}

TEST(RestoreBackup1Click, RestoresTheArchiveAndStartsTheMessengerOnYes) {
    RestoreCommandCase c;
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"Owner.dat", ZlibStream("contacts")},
        {"Owner.idx", ZlibStream("contacts index")},
        {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\nFilename0=chat.txt\r\n[2000a]\r\nFilename0=Owner.dat\r\n"
                                   "Filename1=Owner.idx\r\n")},
    }));
    c.dialogs.answers = {DialogAnswer::Yes};
    const std::string directoryBefore = fs::current_path().string();
    const RestoreOutcome outcome = c.Run();

    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    EXPECT_EQ(ReadBytes(c.InIcq("2000a\\Owner.dat")), "contacts");
    EXPECT_EQ(ReadBytes(c.InIcq("2000a\\Owner.idx")), "contacts index");
    EXPECT_TRUE(FolderEntries(TempDirectory).empty()) << "the private folder is gone with the manifest";
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, c.ConfirmText());
    EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Confirm);
    EXPECT_EQ(c.dialogs.shown[0].buttons, DialogButtons::YesNo);
    EXPECT_EQ(c.view.calls, (std::vector<std::string>{"RunOpenDialog", "Start " + c.icq + "\\ICQ.exe"}));
    std::vector<std::string> captions;
    for (const std::string& state : c.window.states)
        if (state.rfind("Caption", 0) == 0 || state.rfind("Title", 0) == 0 || state == "DefaultCursor") captions.push_back(state);
    EXPECT_EQ(captions, BusyThenIdle);
    EXPECT_EQ(c.window.bar.Position(), 0);
    EXPECT_EQ(fs::current_path().string(), directoryBefore) << "the current folder is left alone";
    EXPECT_TRUE(outcome.unpacked && outcome.notExpanded.empty() && outcome.notPlaced.empty() && !outcome.failed);
}

TEST(RestoreBackup1Click, AnswerNoStartsNothing) {
    RestoreCommandCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n")}}));
    c.dialogs.answers = {DialogAnswer::No};
    c.Run();
    EXPECT_EQ(c.view.calls, std::vector<std::string>{"RunOpenDialog"});
    EXPECT_EQ(c.window.states.back(), "Title=Brimvel 2.30");
}

// A user whose temporary folder the code page cannot name (a Cyrillic user name on a
// Western system) restores as anybody else: the archive is expanded there and nothing
// stays behind.
TEST(RestoreBackup1Click, RestoresThroughATemporaryFolderTheCodePageCannotName) {
    const std::wstring outside = LettersOutsideCodePage();
    if (outside.empty()) GTEST_SKIP() << "code page " << GetACP() << " writes every letter tried";
    RestoreCommandCase c;
    const std::wstring folder = WideFromAnsi(c.work.Path()) + L"\\" + outside;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    TempVariablesAt variables(folder);
    // As the program's start-up sets it.
    TempDirectory = SystemTempDirectory();
    ASSERT_FALSE(TempDirectory.empty());
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=chat.txt\r\n")},
    }));
    c.dialogs.answers = {DialogAnswer::No};
    const RestoreOutcome outcome = c.Run();

    EXPECT_TRUE(outcome.unpacked && outcome.notExpanded.empty() && outcome.notPlaced.empty() && !outcome.failed);
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, c.ConfirmText());
    EXPECT_EQ(WideEntries(folder), std::vector<std::wstring>{}) << "the private folder is gone with the manifest";
}

TEST(RestoreBackup1Click, WithoutAMessengerDirectoryItSendsTheUserToTheDirectoryPage) {
    for (const bool empty : {true, false}) {
        RestoreCommandCase c;
        ICQDirectory = empty ? std::string() : c.work / "no such folder";
        c.Run();
        ASSERT_EQ(c.dialogs.shown.size(), 1u);
        EXPECT_EQ(c.dialogs.shown[0].text, "Please first select your ICQ directory !");
        EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
        EXPECT_EQ(c.view.calls, std::vector<std::string>{"ShowICQDirectoryPage"});
        EXPECT_TRUE(c.window.states.empty());
    }
}

TEST(RestoreBackup1Click, CancelOrAMissingFileDoesNothing) {
    for (const bool cancel : {true, false}) {
        RestoreCommandCase c;
        c.view.confirm = !cancel;
        c.view.chosen = c.work / "missing.kiv";
        c.Run();
        EXPECT_TRUE(c.dialogs.shown.empty());
        EXPECT_TRUE(c.window.states.empty());
        EXPECT_EQ(c.view.calls, std::vector<std::string>{"RunOpenDialog"});
    }
}

// What stopped the extraction reaches the user, in one error message.
TEST(RestoreBackup1Click, AnUnpackFailureIsToldWithItsCauseAndNothingPlaced) {
    RestoreCommandCase c;
    // A header whose name is longer than any file name stops the unpacker.
    WriteBytes(c.archive, MemberFrame(1, 8, 1000, std::string(1000, 'n'), ZlibStream("")));
    const RestoreOutcome outcome = c.Run();
    EXPECT_FALSE(outcome.unpacked);
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, "The backup " + c.archive +
                                           " could not be expanded, so nothing was restored: a member name is longer "
                                           "than 260 bytes.");
    EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_TRUE(c.window.states.empty()) << "captions are not touched on this path";
    EXPECT_FALSE(fs::exists(c.InIcq("Chats"))) << "nothing placed";
}

// Restore instructions that were in the backup but could not be expanded are named with
// the reason, not taken for missing.
TEST(RestoreBackup1Click, RestoreInstructionsThatCannotBeExpandedAreNamedWithTheReason) {
    RestoreCommandCase c;
    const std::string manifest = ZlibStream("[Chats]\r\nFilename0=chat.txt\r\n");
    WriteBytes(c.archive, BuildArchiveBytes({{"chat.txt", ZlibStream("a chat")},
                                             {"restore.ini", manifest.substr(0, manifest.size() - 3)}}));
    const RestoreOutcome outcome = c.Run();
    EXPECT_TRUE(outcome.noManifest);
    EXPECT_FALSE(fs::exists(c.InIcq("Chats"))) << "nothing placed";
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, "The restore instructions (restore.ini) of the backup " + c.archive +
                                           " could not be expanded, so nothing was restored: the data is cut short.");
    EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
}

TEST(RestoreBackup1Click, AnArchiveWithoutItsManifestIsAFailure) {
    RestoreCommandCase c;
    // An earlier run left a manifest and a member in the temporary directory.
    c.WriteManifest("[Chats]\r\nFilename0=stale.txt\r\n");
    WriteBytes(c.InTemp("stale.txt"), "from an earlier restore");
    WriteBytes(c.archive, BuildArchiveBytes({{"chat.txt", ZlibStream("no manifest in this archive")}}));
    const RestoreOutcome outcome = c.Run();
    EXPECT_TRUE(outcome.noManifest);
    EXPECT_FALSE(fs::exists(c.InIcq("Chats"))) << "nothing placed";
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text,
              "The backup " + c.archive + " holds no restore instructions (restore.ini), so nothing was restored.");
    EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(c.view.calls, std::vector<std::string>{"RunOpenDialog"}) << "the messenger is not offered";
    EXPECT_EQ(FolderEntries(TempDirectory), (std::vector<std::string>{"restore.ini", "stale.txt"}));
    EXPECT_EQ(ReadBytes(c.InTemp("stale.txt")), "from an earlier restore");
}

TEST(RestoreBackup1Click, UnrelatedFilesInTheTemporaryDirectoryAreNotTouched) {
    RestoreCommandCase c;
    // Another program's files that share the members' names.
    WriteBytes(c.InTemp("chat.txt"), "another program's chat.txt");
    WriteBytes(c.InTemp("restore.ini"), "another program's restore.ini");
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=chat.txt\r\n")},
    }));
    const RestoreOutcome outcome = c.Run();
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    EXPECT_EQ(ReadBytes(c.InTemp("chat.txt")), "another program's chat.txt");
    EXPECT_EQ(ReadBytes(c.InTemp("restore.ini")), "another program's restore.ini");
    EXPECT_EQ(FolderEntries(TempDirectory), (std::vector<std::string>{"chat.txt", "restore.ini"}));
    EXPECT_TRUE(outcome.keptFolder.empty());
}

TEST(RestoreBackup1Click, FilesNotPlacedAreKeptInANamedFolder) {
    RestoreCommandCase c;
    fs::create_directories(c.InIcq("Chats\\chat.txt"));  // a folder where the file should go
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=chat.txt\r\n")},
    }));
    const RestoreOutcome outcome = c.Run();
    ASSERT_FALSE(outcome.keptFolder.empty());
    // Under a name of the user's: no clean-up after a killed run takes it for a leftover.
    EXPECT_EQ(outcome.keptFolder.rfind(TempDirectory + "Brimvel files not restored ", 0), 0u) << outcome.keptFolder;
    EXPECT_EQ(ReadBytes(outcome.keptFolder + "\\chat.txt"), "a chat");
    EXPECT_EQ(FolderEntries(outcome.keptFolder), std::vector<std::string>{"chat.txt"}) << "the manifest is gone";
    // Told once, at the end, in the system's words: no message while the files are placed.
    ASSERT_EQ(c.dialogs.shown.size(), 2u);
    EXPECT_EQ(c.dialogs.shown[0].text, "Some files of the backup were not put in place. They were kept in:\n" +
                                           outcome.keptFolder + "\n\nYou can copy them into your ICQ folder by hand.");
    EXPECT_EQ(c.dialogs.shown[1].text, c.PartlyRestoredText(c.InIcq("Chats\\chat.txt") + " (could not be moved into place: " +
                                                            SystemErrorText(ERROR_ACCESS_DENIED) + ")"));
}

// Thousands of files are expanded into folders of a few hundred; every one is placed, and
// what is not placed is gathered where the message says it is.
TEST(RestoreBackup1Click, ManyFilesArePlacedAndWhatIsLeftIsGatheredInTheNamedFolder) {
    RestoreCommandCase c;
    const int chats = 600;
    std::vector<MemberBytes> members;
    std::string manifest = "[Chats]\r\n";
    for (int i = 0; i < chats; ++i) {
        const std::string name = "chat" + std::to_string(i) + ".txt";
        members.push_back({name, ZlibStream("chat " + std::to_string(i))});
        manifest += "Filename" + std::to_string(i) + "=" + name + "\r\n";
    }
    members.push_back({"restore.ini", ZlibStream(manifest)});
    WriteBytes(c.archive, BuildArchiveBytes(members));
    // Folders where two of the files should go, one from the first and one from the last
    // few hundred (in the order FolderEntries lists them).
    const std::vector<std::string> unplaceable = {"chat555.txt", "chat7.txt"};
    for (const std::string& name : unplaceable) fs::create_directories(c.InIcq("Chats\\" + name));

    const RestoreOutcome outcome = c.Run();
    EXPECT_EQ(outcome.placed.size(), static_cast<std::size_t>(chats) - unplaceable.size());
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat0.txt")), "chat 0");
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat599.txt")), "chat 599");
    ASSERT_FALSE(outcome.keptFolder.empty());
    EXPECT_EQ(FolderEntries(outcome.keptFolder), unplaceable);
    EXPECT_EQ(ReadBytes(outcome.keptFolder + "\\chat555.txt"), "chat 555");
}

// A messenger file held open without sharing cannot be kept, so it is asked about
// before anything is placed, and each answer to the one question.
TEST(RestoreBackup1Click, TargetsHeldOpenAreAskedAboutOnceBeforeAnythingIsPlaced) {
    const struct {
        DialogAnswer answer;
        bool released;
        const char* held;  // what the held file holds afterwards
        const char* free;  // and the other file; empty: not there
    } cases[] = {
        {DialogAnswer::Retry, true, "new", "free"},
        {DialogAnswer::Ignore, false, "old", "free"},
        {DialogAnswer::Abort, false, "old", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        RestoreCommandCase r;
        fs::create_directories(r.InIcq("Chats"));
        const std::string target = r.InIcq("Chats\\held.txt");
        WriteBytes(target, "old");
        WriteBytes(r.archive, BuildArchiveBytes({
            {"free.txt", ZlibStream("free")},
            {"held.txt", ZlibStream("new")},
            {"restore.ini", ZlibStream("[Chats]\r\nFilename0=held.txt\r\nFilename1=free.txt\r\n")},
        }));
        HANDLE holder = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        std::vector<std::string> asked;
        r.dialogs.onAbortRetryIgnore = [&](const std::string& text) {
            asked.push_back(text);
            if (c.released && holder != INVALID_HANDLE_VALUE) {
                CloseHandle(holder);
                holder = INVALID_HANDLE_VALUE;
            }
            return c.answer;
        };
        const RestoreOutcome outcome = r.Run();
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("could not be replaced:\n\n" + target + "\n\nClose ICQ"), std::string::npos) << asked[0];
        EXPECT_EQ(ReadBytes(target), c.held);
        EXPECT_EQ(fs::exists(r.InIcq("Chats\\free.txt")) ? ReadBytes(r.InIcq("Chats\\free.txt")) : "", c.free);
        EXPECT_EQ(outcome.aborted, c.answer == DialogAnswer::Abort);
        switch (c.answer) {
        case DialogAnswer::Retry:
            EXPECT_EQ(ReadBytes(outcome.keptReplacedIn + "\\Chats\\held.txt"), "old");
            EXPECT_EQ(r.dialogs.shown.back().text, r.ConfirmText(outcome.keptReplacedIn));
            break;
        case DialogAnswer::Ignore:
            EXPECT_TRUE(outcome.keptReplacedIn.empty()) << "nothing was replaced";
            EXPECT_EQ(ReadBytes(outcome.keptFolder + "\\held.txt"), "new");
            EXPECT_EQ(r.dialogs.shown.back().text,
                      r.PartlyRestoredText(target + " (could not be moved into place: " + SystemErrorText(ERROR_SHARING_VIOLATION) + ")"));
            break;
        default:
            EXPECT_EQ(r.dialogs.shown.back().text, "The restore was stopped.\n\nNo file was restored.");
            EXPECT_EQ(r.view.calls, std::vector<std::string>{"RunOpenDialog"});
            EXPECT_TRUE(FolderEntries(r.work / "kept").empty()) << "no kept folder of a restore that placed nothing";
        }
        EXPECT_TRUE(FolderEntries(TempDirectory).empty() || c.answer == DialogAnswer::Ignore);
    }
}

TEST(RestoreBackup1Click, FilesTheArchiveDidNotBringAreNotPlaced) {
    RestoreCommandCase c;
    WriteBytes(c.InTemp("stale.txt"), "left in the temporary directory by someone else");
    // The manifest names a file of the private folder's parent too.
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=chat.txt\r\nFilename1=stale.txt\r\n")},
    }));
    c.Run();
    EXPECT_EQ(FolderEntries(c.InIcq("Chats")), std::vector<std::string>{"chat.txt"});
    EXPECT_EQ(ReadBytes(c.InTemp("stale.txt")), "left in the temporary directory by someone else");
}

TEST(RestoreBackup1Click, SectionsWithoutKeysAreSkipped) {
    RestoreCommandCase c;
    WriteBytes(c.archive, BuildArchiveBytes({
        {"mark.htm", ZlibStream("bookmark")},
        {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\n[bookmark]\r\nanything=mark.htm\r\n[Other]\r\nFilename0=mark.htm\r\n")},
    }));
    c.Run();
    EXPECT_FALSE(fs::exists(c.InIcq("Chats")));
    EXPECT_EQ(ReadBytes(c.InIcq("Bookmark\\mark.htm")), "bookmark");
}

TEST(RestoreBackup1Click, DamagedMembersAreNamedInTheQuestion) {
    RestoreCommandCase c;
    const std::string stream = ZlibStream(MakeBytes(3000, 5, true));
    WriteBytes(c.archive, BuildArchiveBytes({
        {"cut.txt", stream.substr(0, stream.size() / 2)},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=cut.txt\r\n")},
    }));
    const RestoreOutcome outcome = c.Run();
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, c.PartlyRestoredText("cut.txt (the data is cut short)"));
    ASSERT_EQ(outcome.notExpanded.size(), 1u);
    EXPECT_FALSE(fs::exists(c.InIcq("Chats\\cut.txt")));
}

// A backup and its manifest that do not answer each other: the restore names what it
// did not put in place and never calls itself a success.
TEST(RestoreBackup1Click, MembersAndManifestEntriesWithoutTheirOtherHalfAreNamed) {
    const struct {
        const char* name;
        std::string manifest;
        std::string notRestored;
    } rows[] = {
        {"a member name with a flipped byte", "[Chats]\r\nFilename0=chat.txt\r\nFilename1=mark.htm\r\n",
         "chbt.txt (the restore instructions do not name it)\n"
         "Chats: mark.htm (named by the restore instructions, but not in the backup)"},
        {"an empty manifest", "[WARNING]\r\nREM=x\r\n",
         "chat.txt (the restore instructions do not name it)\nchbt.txt (the restore instructions do not name it)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RestoreCommandCase c;
        WriteBytes(c.archive, BuildArchiveBytes({
            {"chat.txt", ZlibStream("a chat")},
            {"chbt.txt", ZlibStream("another chat")},
            {"restore.ini", ZlibStream(row.manifest)},
        }));
        c.dialogs.answers = {DialogAnswer::No};
        const RestoreOutcome outcome = c.Run();
        EXPECT_FALSE(outcome.Complete());
        ASSERT_FALSE(c.dialogs.shown.empty());
        EXPECT_EQ(c.dialogs.shown.back().text, c.PartlyRestoredText(row.notRestored));
    }
}

// A backup kept in a messenger folder that holds a file of its own name: the restore
// does not replace the archive it reads.
TEST(RestoreBackup1Click, TheArchiveBeingRestoredIsNeverReplaced) {
    RestoreCommandCase c;
    fs::create_directories(c.InIcq("Chats"));
    c.archive = c.InIcq("Chats\\backup.kiv");
    c.view.chosen = c.archive;
    const std::string bytes = BuildArchiveBytes({
        {"backup.kiv", ZlibStream("an older backup, saved among the chats")},
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=backup.kiv\r\nFilename1=chat.txt\r\n")},
    });
    WriteBytes(c.archive, bytes);
    c.dialogs.answers = {DialogAnswer::No};
    const RestoreOutcome outcome = c.Run();
    EXPECT_EQ(ReadBytes(c.archive), bytes);
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    ASSERT_EQ(outcome.notPlaced.size(), 1u);
    EXPECT_EQ(outcome.notPlaced[0].reason, "it is the backup being restored, which it would replace");
    EXPECT_NE(c.dialogs.shown.back().text.find(c.archive + " (could not be moved into place: it is the backup being restored"),
              std::string::npos)
        << c.dialogs.shown.back().text;
}

// Every file and folder below the root, by its path below it: a file's bytes, or
// "<folder>" for a folder.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        tree[fs::relative(entry.path(), root).string()] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path().string());
    return tree;
}

// Two chats, then a contact list (its data and its index) into a folder that the restore
// makes, and the manifest.
std::string ThreeFileBackup() {
    return BuildArchiveBytes({
        {"one.txt", ZlibStream("the backup's one")},
        {"two.txt", ZlibStream("the backup's two")},
        {"Owner.dat", ZlibStream("the backup's contacts")},
        {"Owner.idx", ZlibStream("the backup's contacts index")},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=one.txt\r\nFilename1=two.txt\r\n[2000a]\r\nFilename0=Owner.dat\r\n"
                                   "Filename1=Owner.idx\r\n")},
    });
}

// A restore may be stopped from the expansion on: it asks before each member and before
// each file it places. Stopped anywhere, with files to replace or without, it puts the
// installation back byte for byte, folders included; its expansion folder and the
// folder of kept files made for it go; it says so once, after the idle state.
TEST(RestoreBackup1Click, AStoppedRestorePutsTheInstallationBackByteForByte) {
    const struct {
        const char* what;
        bool replaces;
    } kinds[] = {{"replacing a file", true}, {"making new files only", false}};
    const std::size_t members = 5, placements = 4;
    for (const auto& kind : kinds) {
        for (std::size_t stopAfter = 0; stopAfter < members + placements; ++stopAfter) {
            SCOPED_TRACE(std::string(kind.what) + ", stopped after " + std::to_string(stopAfter));
            RestoreCommandCase c;
            WriteBytes(c.archive, ThreeFileBackup());
            fs::create_directories(c.InIcq("Chats"));
            WriteBytes(c.InIcq("Chats\\mine.txt"), "the user's own chat");
            if (kind.replaces) WriteBytes(c.InIcq("Chats\\one.txt"), "the older one");
            const auto before = Tree(c.icq);
            const std::string directoryBefore = fs::current_path().string();
            c.window.cancel = CancelAfterFiles(stopAfter);
            const RestoreOutcome outcome = c.Run();

            EXPECT_TRUE(outcome.cancelled);
            EXPECT_FALSE(outcome.Complete());
            EXPECT_EQ(outcome.notPutBack, std::vector<std::string>{});
            EXPECT_EQ(Tree(c.icq), before);
            EXPECT_EQ(FolderEntries(TempDirectory), std::vector<std::string>{});
            EXPECT_EQ(FolderEntries(c.work / "kept"), std::vector<std::string>{});
            EXPECT_EQ(c.view.calls, std::vector<std::string>{"RunOpenDialog"}) << "nothing left to undo, nothing started";
            ASSERT_EQ(c.dialogs.shown.size(), 1u);
            EXPECT_EQ(c.dialogs.shown[0].text, stopAfter > members
                                                   ? "The restore was cancelled.\n\nThe files it had restored were taken away "
                                                     "again and the files they replaced were put back: your ICQ folder is as it was."
                                                   : "The restore was cancelled.\n\nNo file was restored.");
            EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Warning);
            EXPECT_EQ(c.window.states.back(), "Title=Brimvel 2.30");
            EXPECT_EQ(c.window.cancelOffered, "");
            EXPECT_EQ(c.window.bar.Position(), 0);
            EXPECT_EQ(fs::current_path().string(), directoryBefore) << "the current folder is left alone";
            std::vector<std::string> counts;
            for (std::size_t i = 1; i <= std::min(stopAfter, members); ++i) counts.push_back(std::to_string(i) + " of " + std::to_string(members));
            // The one file it replaces is kept before anything is placed.
            if (kind.replaces && stopAfter >= members) counts.push_back("1 of 1");
            for (std::size_t i = members + 1; i <= stopAfter; ++i) counts.push_back(std::to_string(i - members) + " of " + std::to_string(placements));
            // Taking back what was placed from the kept copies counts as it goes.
            if (kind.replaces && stopAfter >= members) {
                const std::size_t takenBack = c.window.bar.fileCounts.size() - counts.size();
                for (std::size_t i = 1; i <= takenBack; ++i) counts.push_back(std::to_string(i) + " of " + std::to_string(takenBack));
                if (stopAfter > members) EXPECT_GT(takenBack, 0u);
            }
            EXPECT_EQ(c.window.bar.fileCounts, counts);
            // One bar per phase, each only going forward.
            std::vector<std::string> phases{"Expanding"};
            if (stopAfter >= members) {
                if (kind.replaces) phases.push_back("Keeping");
                phases.insert(phases.end(), {"Placing", "Taking back"});
            }
            EXPECT_EQ(c.window.bar.phases, phases);
            auto byPhase = c.window.bar.PositionsByPhase();
            // The idle state empties the bar at the end, in whatever phase the stop came.
            ASSERT_EQ(byPhase.back().second.back(), 0);
            byPhase.back().second.pop_back();
            for (const auto& [phase, positions] : byPhase)
                EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << phase;
        }
    }
}

// Replaced for good after the copies could not be kept, a file cannot be put back: a
// stopped restore takes away the new file it placed and names the replaced one.
TEST(RestoreBackup1Click, AStoppedRestoreNamesTheFilesItReplacedForGood) {
    RestoreCommandCase c;
    WriteBytes(c.archive, ThreeFileBackup());
    fs::create_directories(c.InIcq("Chats"));
    WriteBytes(c.InIcq("Chats\\one.txt"), "the older one");
    // A file where the folder of kept files would be made.
    WriteBytes(c.work / "kept", "no folder");
    c.view.choices.whenNotKept = RestoreChoices::WhenNotKept::ReplaceAnyway;
    c.window.cancel = CancelAfterFiles(5 + 2);
    const RestoreOutcome outcome = c.Run();

    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.notPutBack, std::vector<std::string>{c.InIcq("Chats\\one.txt")});
    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\one.txt")), "the backup's one");
    EXPECT_EQ(FolderEntries(c.InIcq("Chats")), std::vector<std::string>{"one.txt"}) << "the new two.txt is gone";
    EXPECT_FALSE(fs::exists(c.InIcq("2000a"))) << "the folder made for the contact list is gone";
    EXPECT_EQ(FolderEntries(TempDirectory), std::vector<std::string>{});
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text, "The restore was cancelled, but these files could not be put back as they were:\n\n" +
                                           c.InIcq("Chats\\one.txt"));
}

TEST(RestoreBackup1Click, AnArchiveThatCannotBeOpenedRestoresIdleFirst) {
    RestoreCommandCase c;
    WriteBytes(c.archive, BuildArchiveBytes({{"a.txt", ZlibStream("a")}}));
    HANDLE holder = CreateFileA(c.archive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const RestoreOutcome outcome = c.Run();
    CloseHandle(holder);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(c.window.states, (std::vector<std::string>{"DefaultCursor", "Caption=Brimvel 2.30", "Title=Brimvel 2.30"}));
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_NE(c.dialogs.shown[0].text.find("Error message: Cannot open file " + c.archive), std::string::npos)
        << c.dialogs.shown[0].text;
}

// Any failure, not only the program's own kinds, ends in the idle state and is reported.
TEST(RestoreBackup1Click, AFailureOfAnyKindRestoresIdleAndIsReported) {
    const struct {
        const char* name;
        std::function<void()> failure;
        const char* message;
    } rows[] = {
        {"a standard logic error", [] { throw std::logic_error("start broke"); }, "Error message: start broke"},
        {"something not an exception", [] { throw 42; }, "Error message: Unknown failure"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RestoreCommandCase c;
        WriteBytes(c.archive, BuildArchiveBytes({{"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n")}}));
        c.dialogs.answers = {DialogAnswer::Yes};
        c.view.startFailure = row.failure;
        RestoreOutcome outcome;
        EXPECT_NO_THROW(outcome = c.Run());
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(c.window.states.back(), "Title=Brimvel 2.30");
        EXPECT_EQ(c.dialogs.shown.size(), 2u) << "the question, then the report";
        if (!c.dialogs.shown.empty()) {
            EXPECT_NE(c.dialogs.shown.back().text.find(row.message), std::string::npos) << c.dialogs.shown.back().text;
        }
    }
}

}  // namespace

namespace {

// While another restore works in the installation (kiv, or another window), the window's
// restore and its Undo Last Restore are refused at once with who that is, and neither
// changes a byte.
TEST(RestoreBackup1Click, AnotherRestoreInTheInstallationRefusesThisOneAtOnce) {
    RestoreCommandCase c;
    fs::create_directories(c.InIcq("Chats"));
    WriteBytes(c.InIcq("Chats\\chat.txt"), "an older chat");
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\nFilename0=chat.txt\r\n")},
    }));
    c.dialogs.answers = {DialogAnswer::No};
    const std::string kept = c.Run().keptReplacedIn;
    ASSERT_FALSE(kept.empty());
    WriteBytes(c.InIcq("Chats\\chat.txt"), "a chat, and a newer line");
    {
        const InstallationLock first(c.icq, "restoring C:\\b.kiv into " + c.icq);
        ASSERT_FALSE(first.HeldByAnother());
        const std::vector<std::string> keptFiles = FolderEntries(kept);

        c.dialogs.shown.clear();
        const RestoreOutcome outcome = c.Run();
        EXPECT_FALSE(outcome.Complete());
        EXPECT_FALSE(outcome.otherRestore.empty());
        ASSERT_EQ(c.dialogs.shown.size(), 1u);
        EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
        EXPECT_NE(c.dialogs.shown[0].text.find(") restoring C:\\b.kiv into " + c.icq + ".\n\nNothing was changed."),
                  std::string::npos)
            << c.dialogs.shown[0].text;

        c.dialogs.shown.clear();
        c.dialogs.answers = {DialogAnswer::Yes};
        EXPECT_FALSE(UndoLastRestore1Click(kept, c.window, c.dialogs).Complete());
        ASSERT_EQ(c.dialogs.shown.size(), 2u) << "the question, then the refusal";
        EXPECT_NE(c.dialogs.shown[1].text.find(") restoring C:\\b.kiv into " + c.icq), std::string::npos)
            << c.dialogs.shown[1].text;

        EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat, and a newer line");
        EXPECT_EQ(FolderEntries(kept), keptFiles);
    }
}

}  // namespace

namespace {

// A restore of two chats over older ones, after which the messenger writes into the first.
struct UndoCase : RestoreCommandCase {
    const std::string one = InIcq("Chats\\one.txt");
    const std::string two = InIcq("Chats\\two.txt");
    const std::string edited = "the backup's one, and a line the messenger wrote since";
    std::string keptIn;

    UndoCase() {
        fs::create_directories(InIcq("Chats"));
        WriteBytes(one, "the older one");
        WriteBytes(two, "the older two");
        WriteBytes(archive, BuildArchiveBytes({
            {"one.txt", ZlibStream("the backup's one")},
            {"two.txt", ZlibStream("the backup's two")},
            {"restore.ini", ZlibStream("[Chats]\r\nFilename0=one.txt\r\nFilename1=two.txt\r\n")},
        }));
        dialogs.answers = {DialogAnswer::No};
        keptIn = Run().keptReplacedIn;
        WriteBytes(one, edited);
        dialogs.shown.clear();
        window.states.clear();
        window.bar.fileCounts.clear();
        window.bar.phases.clear();
        view.calls.clear();
    }
    UndoOutcome Undo() {
        dialogs.answers = {DialogAnswer::Yes};
        return UndoLastRestore1Click(keptIn, window, dialogs);
    }
};

}  // namespace

// Undo Last Restore is a restore too: it keeps the chat the messenger changed since the
// restore beside the restore's folder before it puts the older one back, says where,
// and copies nothing that is still as the restore placed it. The window is busy and
// counts the files meanwhile. Undone once, the restore is not undone again.
TEST(UndoLastRestore1Click, KeepsWhatChangedSinceTheRestoreAndIsNotRepeated) {
    UndoCase c;
    ASSERT_FALSE(c.keptIn.empty());
    const UndoOutcome outcome = c.Undo();

    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(ReadBytes(c.one), "the older one");
    EXPECT_EQ(ReadBytes(c.two), "the older two");
    ASSERT_FALSE(outcome.changedKeptIn.empty());
    EXPECT_EQ(ExtractFileDir(outcome.changedKeptIn), ExtractFileDir(c.keptIn));
    EXPECT_EQ(ExtractFileName(outcome.changedKeptIn).rfind("Replaced by undo ", 0), 0u) << outcome.changedKeptIn;
    EXPECT_EQ(ReadBytes(outcome.changedKeptIn + "\\Chats\\one.txt"), c.edited);
    EXPECT_EQ(FolderEntries(outcome.changedKeptIn + "\\Chats"), std::vector<std::string>{"one.txt"});
    ASSERT_EQ(c.dialogs.shown.size(), 2u);
    EXPECT_EQ(c.dialogs.shown[1].text, "The files the last restore replaced were put back.\n\nThe files changed since the "
                                       "restore were kept in " + outcome.changedKeptIn +
                                           " before they were replaced; undoing this undo puts them back.");
    EXPECT_EQ(c.dialogs.shown[1].kind, DialogKind::Information);
    EXPECT_EQ(c.window.states, BusyThenIdle);
    EXPECT_EQ(c.window.bar.fileCounts, (std::vector<std::string>{"1 of 2", "2 of 2", "1 of 2", "2 of 2"}));
    EXPECT_EQ(c.window.bar.phases, (std::vector<std::string>{"Comparing", "Putting back"}));
    EXPECT_EQ(c.window.cancelOffered, "");

    WriteBytes(c.two, "two, written after the undo");
    c.dialogs.shown.clear();
    const UndoOutcome again = c.Undo();
    EXPECT_TRUE(again.alreadyUndone);
    EXPECT_EQ(ReadBytes(c.one), "the older one");
    EXPECT_EQ(ReadBytes(c.two), "two, written after the undo");
    ASSERT_EQ(c.dialogs.shown.size(), 2u);
    EXPECT_EQ(c.dialogs.shown[1].text, "This restore was already undone, so it is not undone again.\n\nTo have the files of "
                                       "its backup again, restore " + c.archive + " anew.\n\nThe files its undo replaced "
                                       "are kept in " + outcome.changedKeptIn + "; undoing that undo puts them back.");
    EXPECT_EQ(c.dialogs.shown[1].kind, DialogKind::Warning);

    // The undo of the undo gives the changed chat back.
    c.keptIn = outcome.changedKeptIn;
    EXPECT_TRUE(c.Undo().Complete());
    EXPECT_EQ(ReadBytes(c.one), c.edited);
}

// The kept old bytes and the placed new ones are two files, however the old ones were
// kept: writing a placed chat where it is changes nothing kept, after the restore and
// after its undo alike.
TEST(UndoLastRestore1Click, WhatIsKeptStaysWhenThePlacedFilesAreWrittenAgain) {
    UndoCase c;
    ASSERT_FALSE(c.keptIn.empty());
    WriteBytes(c.two, "two, written after the restore");
    EXPECT_EQ(ReadBytes(c.keptIn + "\\Chats\\one.txt"), "the older one");
    EXPECT_EQ(ReadBytes(c.keptIn + "\\Chats\\two.txt"), "the older two");
    EXPECT_FALSE(IdentityOf(c.keptIn + "\\Chats\\one.txt") == IdentityOf(c.one));

    const UndoOutcome outcome = c.Undo();
    ASSERT_TRUE(outcome.Complete());
    ASSERT_FALSE(outcome.changedKeptIn.empty());
    WriteBytes(c.one, "one, written after the undo");
    WriteBytes(c.two, "two, written after the undo");
    EXPECT_EQ(ReadBytes(outcome.changedKeptIn + "\\Chats\\one.txt"), c.edited);
    EXPECT_EQ(ReadBytes(outcome.changedKeptIn + "\\Chats\\two.txt"), "two, written after the restore");
    EXPECT_EQ(ReadBytes(c.keptIn + "\\Chats\\one.txt"), "the older one");
    EXPECT_EQ(ReadBytes(c.keptIn + "\\Chats\\two.txt"), "the older two");
}

// Stopped at the next file, an undo says so and the next one finishes it; neither loses
// the changed chat.
TEST(UndoLastRestore1Click, AStoppedUndoIsFinishedByTheNextOne) {
    UndoCase c;
    c.window.cancel = CancelAfterFiles(1);
    const UndoOutcome stopped = c.Undo();
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(ReadBytes(c.one), "the older one");
    EXPECT_EQ(ReadBytes(c.two), "the backup's two");
    EXPECT_EQ(ReadBytes(stopped.changedKeptIn + "\\Chats\\one.txt"), c.edited);
    EXPECT_EQ(c.dialogs.shown.back().text.rfind("The undo was cancelled: some files may be put back, others not yet.\n\n"
                                                "Choose Undo Last Restore again to finish it.", 0),
              0u) << c.dialogs.shown.back().text;

    c.window.cancel = CancelAfterFiles();
    const UndoOutcome finished = c.Undo();
    EXPECT_TRUE(finished.Complete());
    EXPECT_TRUE(finished.changedKeptIn.empty()) << "nothing changed since the restore any more";
    EXPECT_EQ(ReadBytes(c.one), "the older one");
    EXPECT_EQ(ReadBytes(c.two), "the older two");
}

// A restore interrupted while its replaced files were kept in a folder of the user's
// choice is found by the next restore of the window, whatever folder that one keeps
// files in: refused while it is neither finished nor undone, then undone (keeping the
// chat changed since) before the new restore runs.
TEST(RestoreBackup1Click, AnInterruptedRestoreKeptElsewhereIsFinishedOrUndoneFirst) {
    UndoCase c;
    RestoreJournal journal;
    ASSERT_TRUE(ReadJournal(c.keptIn, journal));
    // As a restore killed after placing its files leaves its journal.
    journal.state = RestoreJournal::State::Placing;
    WriteJournal(c.keptIn, journal);
    c.view.choices.keepParent = c.work / "elsewhere";

    c.dialogs.answers = {DialogAnswer::No, DialogAnswer::No};
    c.Run();
    EXPECT_EQ(c.view.calls, std::vector<std::string>{}) << "no archive asked for";
    ASSERT_EQ(c.dialogs.shown.size(), 3u);
    EXPECT_NE(c.dialogs.shown[0].text.find("Do you want to finish it now?"), std::string::npos) << c.dialogs.shown[0].text;
    EXPECT_EQ(c.dialogs.shown[2].text, "An interrupted restore must be finished or undone before another restore. Its "
                                       "replaced files are kept in:\n\n" + c.keptIn);
    EXPECT_EQ(ReadBytes(c.one), c.edited);
    EXPECT_EQ(ReadBytes(c.two), "the backup's two");

    c.dialogs.shown.clear();
    c.dialogs.answers = {DialogAnswer::No, DialogAnswer::Yes, DialogAnswer::No};
    const RestoreOutcome outcome = c.Run();
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(c.view.calls.front(), "RunOpenDialog");
    EXPECT_EQ(ReadBytes(c.one), "the backup's one");
    const std::string changed = c.work / "kept";
    std::string undoFolder;
    for (const std::string& entry : FolderEntries(changed))
        if (entry.rfind("Replaced by undo ", 0) == 0) undoFolder = changed + "\\" + entry;
    ASSERT_FALSE(undoFolder.empty());
    EXPECT_EQ(ReadBytes(undoFolder + "\\Chats\\one.txt"), c.edited);
    ASSERT_TRUE(ReadJournal(c.keptIn, journal));
    EXPECT_EQ(journal.state, RestoreJournal::State::Undone);
}

// The window's question before a restore comes from the restore's own plan: it changes
// nothing, leaves the window idle, and only Yes goes on; an archive that cannot be
// restored is told as the restore tells it, without a question.
TEST(AskBeforeRestoring, ShowsThePlanAndGoesOnOnlyOnYes) {
    const struct {
        const char* what;
        bool manifest;
        DialogAnswer answer;
        bool goesOn;
    } cases[] = {
        {"Yes", true, DialogAnswer::Yes, true},
        {"No", true, DialogAnswer::No, false},
        {"no restore instructions", false, DialogAnswer::Yes, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        RestoreCommandCase c;
        fs::create_directories(c.InIcq("Chats"));
        WriteBytes(c.InIcq("Chats\\chat.txt"), "an older chat");
        std::vector<MemberBytes> members{{"chat.txt", ZlibStream("a chat")}, {"new.txt", ZlibStream("a new chat")}};
        if (t.manifest) members.push_back({"restore.ini", ZlibStream("[Chats]\r\nFilename0=chat.txt\r\nFilename1=new.txt\r\n")});
        WriteBytes(c.archive, BuildArchiveBytes(members));
        c.dialogs.answers = {t.answer};

        EXPECT_EQ(AskBeforeRestoring(c.archive, c.view.choices, c.window, c.dialogs), t.goesOn);
        ASSERT_EQ(c.dialogs.shown.size(), 1u);
        if (t.manifest) {
            EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Confirm);
            EXPECT_EQ(c.dialogs.shown[0].text,
                      "The backup " + c.archive + " will be restored into your ICQ folder " + c.icq +
                          ":\n\n1 file new, 1 file replaced, 0 files unchanged.\n\nThe files it replaces will be kept in a "
                          "new folder \"Replaced by restore ...\" in " + c.view.choices.keepParent +
                          ", from where Actions > Undo Last Restore puts them back.\n\nDo you want to restore it now?");
        } else {
            EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Error);
        }
        EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "an older chat");
        EXPECT_FALSE(fs::exists(c.InIcq("Chats\\new.txt")));
        EXPECT_FALSE(fs::exists(c.view.choices.keepParent));
        EXPECT_TRUE(FolderEntries(TempDirectory).empty());
        EXPECT_EQ(c.window.states.back(), "Title=Brimvel 2.30") << "idle before the question";
        EXPECT_EQ(c.window.bar.phases, std::vector<std::string>{"Expanding"});
    }
}
