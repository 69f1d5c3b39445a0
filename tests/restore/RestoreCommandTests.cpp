#include "restore/RestoreCommand.h"

#include "ArchiveBytes.h"
#include "RecordingProgressBar.h"
#include "RestoreFixture.h"
#include "ScriptedDialogs.h"
#include "WideTempFolder.h"
#include "platform/TempFiles.h"
#include "platform/WindowState.h"

#include <gtest/gtest.h>

#include <functional>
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
    std::function<void()> startFailure;
};

// Records the window's states in order, progress-bar changes included.
struct RecordingWindow : WindowState {
    std::vector<std::string> states;
    RecordingProgressBar bar;

    void SetHourglassCursor() override { states.push_back("Hourglass"); }
    void SetDefaultCursor() override { states.push_back("DefaultCursor"); }
    void SetCaption(const std::string& caption) override { states.push_back("Caption=" + caption); }
    void SetApplicationTitle(const std::string& title) override { states.push_back("Title=" + title); }
    ProgressBar& Progress() override { return bar; }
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
    }
    RestoreOutcome Run() { return RestoreBackup1Click(view, window, dialogs); }
    std::string ConfirmText() const {
        return "Your ICQ Backup is successfully restored to " + icq + ".\n\nDo you want to start ICQ ?";
    }
};

TEST(RestoreBackup1Click, RestoresTheArchiveAndStartsTheMessengerOnYes) {
    RestoreCommandCase c;
    WriteBytes(c.archive, BuildArchiveBytes({
        {"chat.txt", ZlibStream("a chat")},
        {"Owner.dat", ZlibStream("contacts")},
        {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\nFilename0=chat.txt\r\n[2000a]\r\nFilename0=Owner.dat\r\n")},
    }));
    c.dialogs.answers = {DialogAnswer::Yes};
    const RestoreOutcome outcome = c.Run();

    EXPECT_EQ(ReadBytes(c.InIcq("Chats\\chat.txt")), "a chat");
    EXPECT_EQ(ReadBytes(c.InIcq("2000a\\Owner.dat")), "contacts");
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
    EXPECT_EQ(fs::current_path().string(), c.icq);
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

TEST(RestoreBackup1Click, AnUnpackFailureIsReportedAndNothingPlaced) {
    RestoreCommandCase c;
    // A header whose name is longer than any file name stops the unpacker.
    WriteBytes(c.archive, MemberFrame(1, 8, 1000, std::string(1000, 'n'), ZlibStream("")));
    c.Run();
    ASSERT_EQ(c.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.dialogs.shown[0].text.rfind("Brimvel caused an unexpected Windows error.\n\nError code: ", 0), 0u);
    EXPECT_NE(c.dialogs.shown[0].text.find("\nError message: KIVUnpack() internal error"), std::string::npos);
    EXPECT_TRUE(c.window.states.empty()) << "captions are not touched on this path";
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
    EXPECT_EQ(outcome.keptFolder.rfind(TempDirectory, 0), 0u) << outcome.keptFolder;
    EXPECT_EQ(ReadBytes(outcome.keptFolder + "\\chat.txt"), "a chat");
    EXPECT_EQ(FolderEntries(outcome.keptFolder), std::vector<std::string>{"chat.txt"}) << "the manifest is gone";
    ASSERT_EQ(c.dialogs.shown.size(), 3u);
    EXPECT_EQ(c.dialogs.shown[0].text.rfind("Unable to move file " + outcome.keptFolder + "\\", 0), 0u);
    EXPECT_NE(c.dialogs.shown[0].text.find("\\chat.txt to " + c.InIcq("Chats\\chat.txt")), std::string::npos);
    EXPECT_EQ(c.dialogs.shown[1].text, "Some files of the backup were not put in place. They were kept in:\n" +
                                           outcome.keptFolder + "\n\nYou can copy them into your ICQ folder by hand.");
    EXPECT_EQ(c.dialogs.shown[2].text, c.ConfirmText());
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

// A messenger file held open without sharing, and each answer to the one question.
TEST(RestoreBackup1Click, TargetsHeldOpenAreAskedAboutOnce) {
    const struct {
        DialogAnswer answer;
        bool released;
        bool placed;
        bool questionAfter;
    } cases[] = {
        {DialogAnswer::Retry, true, true, true},
        {DialogAnswer::Ignore, false, false, true},
        {DialogAnswer::Abort, false, false, false},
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

        ASSERT_EQ(asked.size(), 1u) << r.dialogs.shown.front().text;
        EXPECT_NE(asked[0].find("could not be replaced:\n\n" + target + "\n\nClose ICQ"), std::string::npos) << asked[0];
        EXPECT_EQ(ReadBytes(target), c.placed ? "new" : "old");
        EXPECT_EQ(ReadBytes(r.InIcq("Chats\\free.txt")), "free") << "the other files are placed first";
        EXPECT_EQ(outcome.aborted, c.answer == DialogAnswer::Abort);
        EXPECT_EQ(outcome.placed.size(), c.placed ? 2u : 1u);
        EXPECT_EQ(outcome.notPlaced.size(), c.placed ? 0u : 1u);
        EXPECT_EQ(outcome.keptFolder.empty(), c.placed);
        if (!c.placed) {
            EXPECT_EQ(ReadBytes(outcome.keptFolder + "\\held.txt"), "new");
        }
        EXPECT_EQ(r.dialogs.shown.back().text == r.ConfirmText(), c.questionAfter);
        if (c.answer == DialogAnswer::Abort) {
            EXPECT_NE(r.dialogs.shown.back().text.find("These files were already restored:\n\n" + r.InIcq("Chats\\free.txt")),
                      std::string::npos) << r.dialogs.shown.back().text;
            EXPECT_EQ(r.view.calls, std::vector<std::string>{"RunOpenDialog"});
        }
        EXPECT_EQ(FolderEntries(r.InIcq("Chats")), (std::vector<std::string>{"free.txt", "held.txt"})) << "no sibling left";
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

TEST(RestoreBackup1Click, DamagedMembersAreNamedBeforeTheQuestion) {
    RestoreCommandCase c;
    const std::string stream = ZlibStream(MakeBytes(3000, 5, true));
    WriteBytes(c.archive, BuildArchiveBytes({
        {"cut.txt", stream.substr(0, stream.size() / 2)},
        {"restore.ini", ZlibStream("[Chats]\r\nFilename0=cut.txt\r\n")},
    }));
    const RestoreOutcome outcome = c.Run();
    ASSERT_EQ(c.dialogs.shown.size(), 2u);
    EXPECT_EQ(c.dialogs.shown[0].kind, DialogKind::Warning);
    EXPECT_NE(c.dialogs.shown[0].text.find("cut.txt"), std::string::npos);
    EXPECT_EQ(c.dialogs.shown[1].text, c.ConfirmText());
    ASSERT_EQ(outcome.notExpanded.size(), 1u);
    EXPECT_FALSE(fs::exists(c.InIcq("Chats\\cut.txt")));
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
