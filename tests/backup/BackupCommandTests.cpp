#include "app/BackupCommand.h"
#include "backup/BackupTeller.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"
#include "backup/Manifest.h"
#include "messenger/HeldFiles.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/SystemErrors.h"
#include "platform/TempFiles.h"
#include "CommandFakes.h"
#include "MessengerFixture.h"
#include "OtherRunWriting.h"
#include "RecordingProgressBar.h"
#include "WideTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

const std::string SuccessStart = "Your ICQ backup has been successfully copied to: ";
const std::string SuccessEnd = "\n\nPlease make sure you also backup this program: you will need it to restore your backup !";

const std::string HeldQuestionStart = "These files are held open by another program, most likely a running ICQ, and could not be ";

const EventLog BusyStates{"cursor hourglass", "caption Brimvel 2.30 - Please wait...", "title Brimvel 2.30 - Please wait..."};
const EventLog IdleState{"cursor default", "progress 0", "caption Brimvel 2.30", "title Brimvel 2.30"};

class BackupCommandTest : public MessengerFolderTest {
protected:
    void SetUp() override {
        MessengerFolderTest::SetUp();
        ASSERT_TRUE(SetCurrentDirectoryA(work.Path().c_str()));
    }

    BackupOutcome Start() { return StartButtonClick(view, window, dialogs); }

    // The core as kiv runs it, with the view's name and categories: no checks before it,
    // the given held-files policy, and the outcome told through the dialogs.
    BackupOutcome RunCore(HeldFilesPolicy& heldFiles, bool allowIncomplete) {
        const BackupJob job{ICQDirectory, {view.chats, view.contactLists, view.bookmarks}, view.text, allowIncomplete,
                            TempDirectory};
        BackupTools tools{window.Progress(), window.Cancel(), heldFiles, nullptr};
        BackupOutcome outcome = RunBackup(job, tools);
        TellBackupOutcome(outcome, dialogs);
        return outcome;
    }

    // The log without the packer's own progress; the idle state's "progress 0" stays.
    EventLog States() const {
        EventLog states;
        for (std::size_t i = 0; i < log.size(); ++i) {
            const bool idleProgress = i + 1 < log.size() && log[i + 1] == "caption Brimvel 2.30";
            if (log[i].rfind("progress ", 0) != 0 || idleProgress) states.push_back(log[i]);
        }
        return states;
    }

    // The names and expanded contents of an archive's members, in order.
    std::vector<std::pair<std::string, std::string>> Members(const std::string& archive) {
        const std::string into = work / "expanded\\";
        fs::create_directories(into);
        RecordingProgressBar bar;
        UnpackReport report;
        EXPECT_TRUE(KIVUnpack(archive, into, &bar, &report));
        std::vector<std::pair<std::string, std::string>> members;
        for (const ExpandedMember& expanded : report.expanded) members.emplace_back(expanded.member, ReadBytes(expanded.file));
        fs::remove_all(into);
        return members;
    }

    EventLog log;
    FakeBackupView view{log};
    FakeWindow window{log};
    LoggedDialogs dialogs{log};
};

// Answers the Abort, Retry, Ignore question by a function of the test, recording its text.
class QuestionHook {
public:
    QuestionHook(LoggedDialogs& dialogs, std::function<DialogAnswer()> answer) : dialogs_(dialogs) {
        dialogs_.onAbortRetryIgnore = [this, answer](const std::string& text) {
            asked.push_back(text);
            return answer();
        };
    }
    ~QuestionHook() { dialogs_.onAbortRetryIgnore = nullptr; }
    std::vector<std::string> asked;

private:
    LoggedDialogs& dialogs_;
};

EventLog Joined(std::initializer_list<EventLog> parts) {
    EventLog all;
    for (const EventLog& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(BackupCommandTest, ANameTypedAndStartedAtOnceIsUsedAsTyped) {
    Make("Chats\\alice.txt", "hello alice");
    Make("2000a\\123.dat", "contacts");
    view.text = "backup";
    view.chats = true;
    const BackupOutcome outcome = Start();

    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(outcome.leftOut.empty());
    ASSERT_TRUE(FileExists(work / "backup")) << "no extension added";
    EXPECT_EQ(States(), Joined({BusyStates, IdleState, {"dialog " + SuccessStart + work / "backup"}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, SuccessStart + work / "backup" + SuccessEnd);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);

    const auto members = Members(work / "backup");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], std::make_pair(std::string("alice.txt"), std::string("hello alice")));
    EXPECT_EQ(members[1].first, "restore.ini");
    EXPECT_NE(members[1].second.find("Filename0=alice.txt"), std::string::npos);
    EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{}) << "manifest and staging copies are gone";
    EXPECT_EQ(ReadBytes(icq + "\\Chats\\alice.txt"), "hello alice");
}

TEST_F(BackupCommandTest, TheChecksComeInOrderAndEndTheCommand) {
    fs::create_directories(work / "a folder");
    WriteBytes(work / "a.b", "old");
    const struct {
        const char* text;
        bool ticked;
        DialogAnswer answer;
        EventLog expected;
        bool fileRemains;
    } cases[] = {
        {"", true, DialogAnswer::Yes, {"dialog No filename entered !", "focus OutputFilename"}, true},
        {"a folder", false, DialogAnswer::Yes, {"dialog No backup options selected !", "focus Chats"}, true},
        {"backup.kiv", false, DialogAnswer::Yes, {"dialog No backup options selected !", "focus Chats"}, true},
        {"a.b", true, DialogAnswer::No, {"dialog The output filename already exists."}, true},
        // Offered for replacement first, then refused as too short: the file stays.
        {"a.b", true, DialogAnswer::Yes,
         {"dialog The output filename already exists.", "dialog No filename entered !", "focus OutputFilename"}, true},
    };
    for (const auto& c : cases) {
        log.clear();
        dialogs.shown.clear();
        dialogs.answers = {c.answer};
        view.text = c.text;
        view.chats = c.ticked;
        const BackupOutcome outcome = Start();
        EXPECT_FALSE(outcome.started) << c.text;
        EXPECT_EQ(log, c.expected) << c.text;
        EXPECT_EQ(FileExists(work / "a.b"), c.fileRemains) << c.text;
        if (c.fileRemains) {
            EXPECT_EQ(ReadBytes(work / "a.b"), "old") << c.text;
        }
        EXPECT_TRUE(FolderEntries(work.Temp()).empty()) << c.text;
    }
    EXPECT_TRUE(DirectoryExists(work / "a folder"));
    EXPECT_FALSE(FileExists(work / "backup.kiv"));
}

TEST_F(BackupCommandTest, TheReplaceQuestionAndTheOtherDialogsHaveTheirExactForm) {
    WriteBytes(work / "old.kiv", "an older backup");
    Make("Bookmark\\site.url", "url");
    view.text = "old.kiv";
    view.bookmarks = true;
    dialogs.answers = {DialogAnswer::Yes};
    EXPECT_TRUE(Start().succeeded);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "The output filename already exists.\nDo you want to replace it?");
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::YesNo);
    EXPECT_EQ(Members(work / "old.kiv").size(), 2u);

    view.text = "";
    view.bookmarks = false;
    Start();
    view.text = "long enough";
    Start();
    ASSERT_EQ(dialogs.shown.size(), 4u);
    for (int i : {2, 3}) {
        EXPECT_EQ(dialogs.shown[i].kind, DialogKind::Error);
        EXPECT_EQ(dialogs.shown[i].buttons, DialogButtons::Ok);
    }
}

// An archive of restore instructions alone is no backup: a backup whose ticked
// categories hold no file writes nothing, keeps a file already at the name, and says why.
TEST_F(BackupCommandTest, ChosenCategoriesWithoutFilesWriteNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made empty below the installation
        std::vector<std::string> files;    // files of categories not ticked
        bool oldBackup;
    };
    const Case cases[] = {
        {"no folders at all", {}, {}, false},
        {"empty folders, nested", {"Chats\\Old", "2000a"}, {}, false},
        {"only an unticked category has files", {"Chats"}, {"Bookmark\\site.url"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(icq);
        fs::create_directories(icq);
        for (const std::string& folder : c.folders) fs::create_directories(icq + "\\" + folder);
        for (const std::string& file : c.files) Make(file);
        const std::string output = work / "nothing.kiv";
        fs::remove(output);
        if (c.oldBackup) WriteBytes(output, "the old backup");
        dialogs.shown.clear();
        dialogs.answers = {DialogAnswer::Yes};
        view.text = output;
        view.chats = view.contactLists = true;
        view.bookmarks = false;

        const BackupOutcome outcome = Start();
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.nothingToBackUp);
        EXPECT_EQ(FileExists(output), c.oldBackup);
        if (c.oldBackup) {
            EXPECT_EQ(ReadBytes(output), "the old backup");
        }
        EXPECT_TRUE(FolderEntries(work.Temp()).empty()) << "nothing staged is left";
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Warning);
        EXPECT_EQ(dialogs.shown.back().text,
                  "There is nothing to back up in " + icq + ": no chats, contact lists or bookmarks were found." +
                      (c.oldBackup ? "\n\nYour previous backup " + output + " was kept as it was." : std::string()));
    }
}

TEST_F(BackupCommandTest, AStagingFolderThatCannotBeMadeIsReportedAfterTheIdleState) {
    Make("Chats\\a.txt");
    TempDirectory = work / "missing\\";
    view.text = "backup.kiv";
    view.chats = true;
    const BackupOutcome outcome = Start();
    EXPECT_FALSE(outcome.succeeded);
    const std::string report = "Brimvel caused an unexpected Windows error.\n\nError code: 1234\nError message: "
                               "Cannot create a folder of its own in " + work / "missing\\";
    EXPECT_EQ(States(), Joined({{"cursor hourglass"}, IdleState, {"dialog Brimvel caused an unexpected Windows error."}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, report);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_FALSE(FileExists(work / "backup.kiv"));
}

// One message tells the failure, once the window is idle again: "Error!" with the system's
// words for it.
TEST_F(BackupCommandTest, AnArchiveThatCannotBeWrittenIsNoSuccessAndToldOnce) {
    Make("Chats\\a.txt");
    view.text = "no such folder\\backup.kiv";
    view.chats = true;
    const BackupOutcome outcome = Start();
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(States(), Joined({BusyStates, IdleState, {"message Error!"}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].plain);
    EXPECT_EQ(dialogs.shown[0].text, "Error!\n\nThe archive could not be written: " + outcome.failure);
    EXPECT_NE(outcome.failure.find(SystemErrorText(ERROR_PATH_NOT_FOUND)), std::string::npos) << outcome.failure;
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

// A database file held open takes its index out of the backup with it: a database is
// carried whole or not at all. What was left out is told with the backup, never under a
// plain success.
TEST_F(BackupCommandTest, FilesLeftOutAreNamedWithTheirReasonsInTheClosingMessage) {
    const std::string held = Make("2000a\\123.dat", "held open by the messenger");
    Make("NewDB\\123.idx", "older index");
    const std::string index = Make("2000a\\123.idx", "index");
    const std::string lookAlike = Make("Chats\\restore.ini", "a user's own file");
    view.text = "backup.kiv";
    view.chats = true;
    view.contactLists = true;
    BackupOutcome outcome;
    {
        FileStream messengerHoldsIt(held, FileStream::Mode::OpenRead);
        outcome = Start();
    }
    EXPECT_TRUE(outcome.succeeded);
    ASSERT_EQ(outcome.leftOut.size(), 4u);
    EXPECT_EQ(outcome.leftOut[0].path, lookAlike);
    EXPECT_EQ(outcome.leftOut[0].reason, LeftOutReason::ManifestLookAlike);
    EXPECT_EQ(outcome.leftOut[1].path, icq + "\\NewDB\\123.idx");
    EXPECT_EQ(outcome.leftOut[1].reason, LeftOutReason::DatabaseCollectedLater);
    EXPECT_EQ(outcome.leftOut[2].path, held);
    EXPECT_EQ(outcome.leftOut[2].reason, LeftOutReason::HeldOpenInInstallation);
    EXPECT_EQ(outcome.leftOut[3].path, index);
    EXPECT_EQ(outcome.leftOut[3].reason, LeftOutReason::PartnerLeftOut);
    EXPECT_EQ(outcome.leftOut[3].detail, held);

    EXPECT_EQ(States(), Joined({BusyStates, {"dialog " + HeldQuestionStart + "read:"}, IdleState,
                                {"dialog Your ICQ backup has been copied to: " + work / "backup.kiv"}}));
    const std::string& warning = dialogs.shown[1].text;
    EXPECT_EQ(warning.find("successfully"), std::string::npos) << warning;
    EXPECT_NE(warning.find(SuccessEnd), std::string::npos) << warning;
    EXPECT_EQ(dialogs.shown[1].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
    for (const LeftOutFile& file : outcome.leftOut) {
        EXPECT_NE(warning.find(file.path), std::string::npos) << file.path;
        EXPECT_NE(warning.find(DescribeLeftOut(file)), std::string::npos) << DescribeLeftOut(file);
    }
    EXPECT_NE(warning.find("If ICQ is running, close it"), std::string::npos);

    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].first, "restore.ini");
    EXPECT_EQ(members[0].second.find("123"), std::string::npos) << members[0].second;
    EXPECT_EQ(ReadBytes(lookAlike), "a user's own file");
    EXPECT_EQ(ReadBytes(index), "index");
}

// Two chats of one name both travel: the second under a name made from its subfolder,
// which the manifest gives and the success message tells.
TEST_F(BackupCommandTest, ChatsOfOneNameAreBothCarriedAndTheRenamingIsTold) {
    Make("Chats\\alice.txt", "this year");
    const std::string older = Make("Chats\\2001\\alice.txt", "back in 2001");
    view.text = "backup.kiv";
    view.chats = true;
    const BackupOutcome outcome = Start();

    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(outcome.leftOut.empty());
    ASSERT_EQ(outcome.renamed.size(), 1u);
    EXPECT_EQ(outcome.renamed[0].path, older);
    EXPECT_EQ(outcome.renamed[0].name, "alice (2001).txt");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Information);
    EXPECT_EQ(dialogs.shown[0].text,
              SuccessStart + work / "backup.kiv" + SuccessEnd +
                  "\n\nThese files share their name with another file of the backup, so they were stored under a name "
                  "of their own, which a restore gives them:\n\n" +
                  older + "\n    as alice (2001).txt");

    auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 3u);
    const std::string manifest = members.back().second;
    members.pop_back();
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::pair<std::string, std::string>>{{"alice (2001).txt", "back in 2001"},
                                                                         {"alice.txt", "this year"}}));
    EXPECT_NE(manifest.find("=alice (2001).txt\r\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("=alice.txt\r\n"), std::string::npos) << manifest;
}

// A file that would have gone under a name of its own but was left out (held open, and
// Ignore answered) is named as left out, not as renamed.
TEST_F(BackupCommandTest, ARenamedFileLeftOutIsNotToldAsRenamed) {
    Make("Chats\\alice.txt", "this year");
    const std::string older = Make("Chats\\2001\\alice.txt", "back in 2001");
    view.text = "backup.kiv";
    view.chats = true;
    dialogs.answers = {DialogAnswer::Ignore};
    BackupOutcome outcome;
    {
        FileStream messengerHoldsIt(older, FileStream::Mode::OpenRead);
        outcome = Start();
    }
    EXPECT_TRUE(outcome.succeeded);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, older);
    EXPECT_TRUE(outcome.renamed.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Your ICQ backup has been copied to: " + work / "backup.kiv" +
                                             "\n\nThese files were left out of your ICQ backup:\n\n" + older +
                                             "\n    (another program (such as a running ICQ) holds the file open)\n\nIf "
                                             "ICQ is running, close it and start the backup again." + SuccessEnd);
    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].first, "alice.txt");
    EXPECT_EQ(members[1].second.find("2001"), std::string::npos) << members[1].second;
}

TEST_F(BackupCommandTest, ALongListOfLeftOutFilesIsCounted) {
    for (int i = 0; i < 25; ++i) {
        Make("NewDB\\f" + std::to_string(i) + ".dat");
        Make("2000a\\f" + std::to_string(i) + ".dat");
    }
    view.text = "backup.kiv";
    view.contactLists = true;
    const BackupOutcome outcome = Start();
    EXPECT_EQ(outcome.leftOut.size(), 25u);
    const std::string& warning = dialogs.shown[0].text;
    EXPECT_NE(warning.find("and 5 more."), std::string::npos) << warning;
    EXPECT_EQ(warning.find("If ICQ is running"), std::string::npos) << "nothing was held open";
}

// What a backup that is refused or fails does to the file it was to replace: nothing.
TEST_F(BackupCommandTest, TheOldBackupSurvivesEveryRefusalAndFailure) {
    Make("Chats\\a.txt", "a chat");
    const std::string old = "a good older backup";
    const struct {
        const char* what;
        bool ticked;
        bool breakTemp;
        std::vector<DialogAnswer> answers;  // replace question, then held files
        bool holdChat;
    } cases[] = {
        {"no category", false, false, {DialogAnswer::Yes}, false},
        {"no staging folder", true, true, {DialogAnswer::Yes}, false},
        {"abort while a file is held", true, false, {DialogAnswer::Yes, DialogAnswer::Abort}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(work / "old.kiv", old);
        log.clear();
        dialogs.shown.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        view.text = "old.kiv";
        view.chats = c.ticked;
        TempDirectory = c.breakTemp ? work / "missing\\" : work.Temp();
        BackupOutcome outcome;
        {
            std::optional<FileStream> holder;
            if (c.holdChat) holder.emplace(icq + "\\Chats\\a.txt", FileStream::Mode::OpenRead);
            outcome = Start();
        }
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(ReadBytes(work / "old.kiv"), old);
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"ICQ", "old.kiv", "tmp"})) << "no new file beside it";
        if (c.ticked) {
            EXPECT_NE(dialogs.shown.back().text.find("Your previous backup " + work / "old.kiv" + " was kept as it was."),
                      std::string::npos) << dialogs.shown.back().text;
        }
        EXPECT_TRUE(FolderEntries(work.Temp()).empty());
    }
}

// The backup may be stopped from the collection on. Stopped at any file, while staging
// or while writing, it keeps the old backup as it was, leaves nothing in the temporary
// folder or beside the old one, and says so once, after the idle state.
TEST_F(BackupCommandTest, AStoppedBackupKeepsTheOldOneAndLeavesNothing) {
    for (unsigned i = 0; i < 4; ++i) Make("Chats\\chat" + std::to_string(i) + ".txt", MakeBytes(3000, i, true));
    // Four chats and the manifest, each asked about while staged and while written; then
    // asked while the archive is read back and once more before it takes the old one's
    // place: a stop that comes that late is still in time.
    const std::size_t asks = 2 * 5 + 2;
    for (std::size_t stopAfter = 0; stopAfter < asks; ++stopAfter) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter));
        WriteBytes(work / "old.kiv", "a good older backup");
        log.clear();
        dialogs.shown.clear();
        dialogs.answers = {DialogAnswer::Yes};
        view.text = "old.kiv";
        view.chats = true;
        window.offers.clear();
        window.cancel = CancelAfterFiles(stopAfter);
        const BackupOutcome outcome = Start();

        EXPECT_TRUE(outcome.cancelled);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.leftOut.empty());
        EXPECT_EQ(window.cancel.Asked(), stopAfter + 1);
        EXPECT_EQ(window.offers, std::vector<std::string>{"backup"});
        EXPECT_EQ(window.cancelOffered, "") << "withdrawn with the idle state";
        EXPECT_EQ(ReadBytes(work / "old.kiv"), "a good older backup");
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"ICQ", "old.kiv", "tmp"}));
        EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{}) << "no manifest, staging copy or folder stays";
        EXPECT_EQ(States(), Joined({{"dialog The output filename already exists."}, BusyStates, IdleState,
                                    {"dialog The backup was cancelled; no backup was written."}}));
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].text, "The backup was cancelled; no backup was written.\n\nYour previous backup " +
                                             work / "old.kiv" + " was kept as it was.");
        EXPECT_EQ(dialogs.shown[1].kind, DialogKind::Warning);
        EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
    }
    // Asked about every file, a backup that is not stopped replaces the old one.
    dialogs.answers = {DialogAnswer::Yes};
    window.cancel = CancelAfterFiles();
    EXPECT_TRUE(Start().succeeded);
    EXPECT_EQ(window.cancel.Asked(), asks);
}

// A complete older backup is replaced only by a complete new one: one that had to leave
// a file out goes beside it, and its manifest names only what it carries.
TEST_F(BackupCommandTest, AnIncompleteBackupNeverReplacesTheOldOne) {
    const struct {
        const char* what;
        std::vector<std::string> files;  // below the installation
        bool holdChat;                   // b.txt held open, and Ignore answered
        bool allowIncomplete;
        bool replaced;
        std::string manifestChats;  // the Chats section of the new manifest
    } cases[] = {
        {"a file held open and ignored", {"Chats\\a.txt", "Chats\\b.txt"}, true, false, false,
         "[Chats]\r\nFilename0=a.txt\r\n"},
        {"a file named like the manifest", {"Chats\\a.txt", "Chats\\restore.ini"}, false, false, false,
         "[Chats]\r\nFilename0=a.txt\r\n"},
        {"replacing allowed all the same", {"Chats\\a.txt", "Chats\\b.txt"}, true, true, true,
         "[Chats]\r\nFilename0=a.txt\r\n"},
        {"a database superseded by the newest release's copy", {"Chats\\a.txt", "NewDB\\1.dat", "2000a\\1.dat"}, false,
         false, true, "[Chats]\r\nFilename0=a.txt\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(icq);
        for (const std::string& file : c.files) Make(file, file);
        WriteBytes(work / "old.kiv", "a complete older backup");
        dialogs.shown.clear();
        view.text = "old.kiv";
        view.chats = view.contactLists = true;
        BackupOutcome outcome;
        {
            std::optional<FileStream> holder;
            if (c.holdChat) holder.emplace(icq + "\\Chats\\b.txt", FileStream::Mode::OpenRead);
            // The window never allows the replacement; kiv's --allow-incomplete runs the core so.
            if (c.allowIncomplete) {
                dialogs.answers = {DialogAnswer::Ignore};
                AskTheUser asking(dialogs);
                outcome = RunCore(asking, true);
            } else {
                dialogs.answers = {DialogAnswer::Yes, DialogAnswer::Ignore};
                outcome = Start();
            }
        }
        EXPECT_EQ(outcome.succeeded, c.replaced);
        const std::string written = c.replaced ? work / "old.kiv" : outcome.incompleteKeptBeside;
        if (c.replaced) {
            EXPECT_TRUE(outcome.incompleteKeptBeside.empty());
            // What it left out is told with it, never under a plain success.
            EXPECT_EQ(dialogs.shown.back().text.rfind("Your ICQ backup has been copied to: " + work / "old.kiv" +
                                                          "\n\nThese files were left out of your ICQ backup:", 0),
                      0u) << dialogs.shown.back().text;
            EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Warning);
        } else {
            EXPECT_EQ(ReadBytes(work / "old.kiv"), "a complete older backup");
            ASSERT_EQ(written.rfind(work / "old (incomplete ", 0), 0u) << written;
            EXPECT_EQ(written.substr(written.size() - 5), ").kiv");
            const std::string& text = dialogs.shown.back().text;
            EXPECT_NE(text.find("your previous backup " + work / "old.kiv" + " was kept as it was, and this one was written to:\n" +
                                written),
                      std::string::npos) << text;
            EXPECT_NE(text.find(icq + "\\Chats\\" + (c.holdChat ? "b.txt" : "restore.ini")), std::string::npos) << text;
        }
        const auto members = Members(written);
        ASSERT_FALSE(members.empty());
        EXPECT_EQ(members.back().first, "restore.ini");
        EXPECT_NE(members.back().second.find(c.manifestChats), std::string::npos) << members.back().second;
        EXPECT_EQ(members.back().second.find("b.txt"), std::string::npos) << "the manifest names only what is carried";
        if (!c.replaced) fs::remove(written);
    }
}

// All the temporary files of a backup are under one folder of its own: the manifest and
// the folder its members are staged in.
TEST_F(BackupCommandTest, TheManifestAndTheMembersAreStagedUnderOneFolderOfTheBackup) {
    const std::string held = Make("Chats\\held.txt", "held");
    Make("Chats\\free.txt", "free");
    view.text = "backup.kiv";
    view.chats = true;
    std::vector<std::string> temp, own;
    // Asked once the members are staged and before the manifest is.
    QuestionHook hook(dialogs, [&] {
        temp = FolderEntries(work.Temp());
        if (temp.size() == 1) own = FolderEntries(work.Temp() + temp[0]);
        return DialogAnswer::Ignore;
    });
    {
        FileStream messengerHoldsIt(held, FileStream::Mode::OpenRead);
        EXPECT_EQ(Start().leftOut.size(), 1u);
    }
    ASSERT_EQ(temp.size(), 1u) << "one folder of the backup's own";
    EXPECT_EQ(temp[0].rfind("BVS", 0), 0u) << temp[0];
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].rfind("BVK", 0), 0u) << own[0];
    EXPECT_EQ(own[1], "restorebuf.TMP");
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

// A held-files policy of the caller's own (kiv's waiting) decides; no question is asked.
TEST_F(BackupCommandTest, ACallersHeldFilesPolicyDecidesInsteadOfAQuestion) {
    const std::string held = Make("Chats\\held.txt", "held");
    Make("Chats\\free.txt", "free");
    struct RecordingPolicy : HeldFilesPolicy {
        std::vector<std::string> decided;
        DialogAnswer Decide(const std::vector<std::string>& files, const std::string& failedTo) override {
            for (const std::string& file : files) decided.push_back(failedTo + " " + file);
            return DialogAnswer::Ignore;
        }
    } policy;
    view.text = "backup.kiv";
    view.chats = true;
    BackupOutcome outcome;
    {
        FileStream messengerHoldsIt(held, FileStream::Mode::OpenRead);
        outcome = RunCore(policy, false);
    }
    EXPECT_EQ(policy.decided, std::vector<std::string>{"read " + held});
    EXPECT_TRUE(std::none_of(dialogs.shown.begin(), dialogs.shown.end(),
                             [](const auto& shown) { return shown.buttons == DialogButtons::AbortRetryIgnore; }));
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].reason, LeftOutReason::HeldOpenInInstallation);
}

// The core backs up the installation it is given and stages in the temporary root it is
// given, whatever ICQDirectory and TempDirectory say, and tells nothing itself.
TEST_F(BackupCommandTest, TheCoreBacksUpTheInstallationItIsGiven) {
    Make("Chats\\a.txt", "a chat");
    const std::string installation = ICQDirectory;
    const std::string temporaryRoot = TempDirectory;
    ICQDirectory = work / "elsewhere";
    TempDirectory = work / "missing\\";
    AskTheUser asking(dialogs);
    BackupTools tools{window.Progress(), window.Cancel(), asking, nullptr};
    const BackupOutcome outcome =
        RunBackup({installation, {true, false, false}, work / "backup.kiv", false, temporaryRoot}, tools);
    ICQDirectory = installation;
    TempDirectory = temporaryRoot;
    EXPECT_TRUE(outcome.succeeded) << outcome.failure;
    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], (std::pair<std::string, std::string>{"a.txt", "a chat"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Two backups to one file at once, however its name is spelled: the second refuses at
// once, naming the first, and the old file stays.
TEST_F(BackupCommandTest, ABackupBeingWrittenToTheSameFileRefusesASecond) {
    Make("Chats\\a.txt", "a chat");
    WriteBytes(work / "old.kiv", "a complete older backup");
    const std::string first = work / "old.kiv";
    OtherRunWriting other(first);
    for (const char* spelling : {"old.kiv", "OLD.KIV", "old.kiv."}) {
        SCOPED_TRACE(spelling);
        dialogs.shown.clear();
        view.text = spelling;
        view.chats = true;
        dialogs.answers = {DialogAnswer::Yes};
        const BackupOutcome outcome = Start();
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(ReadBytes(first), "a complete older backup");
        ASSERT_EQ(dialogs.shown.size(), 2u) << "the replace question, then one message";
        EXPECT_TRUE(dialogs.shown[1].plain);
        const std::string& text = dialogs.shown[1].text;
        EXPECT_EQ(text.rfind("Error!\n\nThe archive could not be written: another run is writing the same file right now: ", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(") writing " + first + "\nThe file that was there ("), std::string::npos) << text;
        EXPECT_EQ(FolderEntries(work.Path()).size(), 4u) << "old.kiv, its lock, ICQ and tmp: nothing more";
    }
}

TEST_F(BackupCommandTest, FilesHeldOpenAreAskedAboutOnce) {
    // Retry after the messenger let go carries the file; Ignore leaves it out; Abort writes nothing.
    const struct {
        DialogAnswer answer;
        bool released;
        bool written;
        std::size_t members;
    } cases[] = {
        {DialogAnswer::Retry, true, true, 3},
        {DialogAnswer::Ignore, false, true, 2},
        {DialogAnswer::Abort, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Make("Chats\\a.txt", "a chat");
        const std::string held = Make("2000a\\Owner.dat", "contacts");
        RemoveFile(work / "backup.kiv");
        log.clear();
        dialogs.shown.clear();
        view.text = "backup.kiv";
        view.chats = true;
        view.contactLists = true;
        std::optional<FileStream> holder(std::in_place, held, FileStream::Mode::OpenRead);
        QuestionHook hook(dialogs, [&] {
            if (c.released) holder.reset();
            return c.answer;
        });
        const BackupOutcome outcome = Start();
        holder.reset();
        ASSERT_EQ(hook.asked.size(), 1u);
        EXPECT_NE(hook.asked[0].find(HeldQuestionStart + "read:\n\n" + held + "\n\nClose ICQ"), std::string::npos) << hook.asked[0];
        EXPECT_EQ(outcome.succeeded, c.written);
        EXPECT_EQ(outcome.aborted, c.answer == DialogAnswer::Abort);
        EXPECT_EQ(FileExists(work / "backup.kiv"), c.written);
        if (c.written) {
            EXPECT_EQ(Members(work / "backup.kiv").size(), c.members);
        }
        const bool leftOut = std::any_of(outcome.leftOut.begin(), outcome.leftOut.end(),
                                         [&](const LeftOutFile& file) { return file.path == held; });
        EXPECT_EQ(leftOut, c.answer == DialogAnswer::Ignore);
    }
}

// A failure of any kind while busy, not only the program's own kinds, ends in the idle
// state and is reported; nothing is written and nothing stays behind.
TEST_F(BackupCommandTest, AFailureOfAnyKindRestoresIdleAndIsReported) {
    const struct {
        const char* name;
        std::function<DialogAnswer()> failure;
        std::string message;
    } cases[] = {
        {"a standard logic error", []() -> DialogAnswer { throw std::logic_error("question broke"); }, "question broke"},
        {"something not an exception", []() -> DialogAnswer { throw 42; }, "Unknown failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string held = Make("Chats\\a.txt", "a chat");
        log.clear();
        dialogs.shown.clear();
        view.text = "backup.kiv";
        view.chats = true;
        std::optional<FileStream> holder(std::in_place, held, FileStream::Mode::OpenRead);
        QuestionHook hook(dialogs, c.failure);
        BackupOutcome outcome;
        EXPECT_NO_THROW(outcome = Start());
        holder.reset();
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.failure, c.message);
        const EventLog states = States();
        const EventLog ending(states.end() - std::min(states.size(), IdleState.size() + 1), states.end());
        EXPECT_EQ(ending, Joined({IdleState, {"dialog Brimvel caused an unexpected Windows error."}}));
        if (!dialogs.shown.empty()) {
            EXPECT_NE(dialogs.shown.back().text.find("Error message: " + c.message), std::string::npos)
                << dialogs.shown.back().text;
        }
        EXPECT_FALSE(FileExists(work / "backup.kiv"));
        EXPECT_TRUE(FolderEntries(work.Temp()).empty());
    }
}

// A user whose temporary folder the code page cannot name (a Cyrillic user name on a
// Western system) backs up as anybody else: the manifest's folder and the staging copies
// go there, and nothing stays behind.
TEST_F(BackupCommandTest, BacksUpThroughATemporaryFolderTheCodePageCannotName) {
    const std::wstring outside = LettersOutsideCodePage();
    if (outside.empty()) GTEST_SKIP() << "code page " << GetACP() << " writes every letter tried";
    const std::wstring folder = WideFromAnsi(work.Path()) + L"\\" + outside;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    TempVariablesAt variables(folder);
    // As the program's start-up sets it.
    TempDirectory = SystemTempDirectory();
    ASSERT_FALSE(TempDirectory.empty());
    Make("Chats\\alice.txt", "hello alice");
    Make("2000a\\Owner.dat", MakeBytes(300000, 7, false));
    view.text = "backup.kiv";
    view.chats = true;
    view.contactLists = true;
    const BackupOutcome outcome = Start();

    EXPECT_TRUE(outcome.succeeded) << outcome.failure;
    EXPECT_TRUE(outcome.leftOut.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, SuccessStart + work / "backup.kiv" + SuccessEnd);
    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], std::make_pair(std::string("alice.txt"), std::string("hello alice")));
    EXPECT_EQ(members[1], std::make_pair(std::string("Owner.dat"), MakeBytes(300000, 7, false)));
    EXPECT_EQ(members[2].first, "restore.ini");
    EXPECT_EQ(WideEntries(folder), std::vector<std::wstring>{}) << "the manifest and the staging copies are gone";
}

// The manifest is staged in a folder of the backup's own: files of the same names in the
// temporary directory, another backup's or anybody's, are neither used nor touched.
TEST_F(BackupCommandTest, FilesOfTheManifestsNamesInTheTemporaryDirectoryAreLeftAlone) {
    Make("Chats\\a.txt", "a chat");
    WriteBytes(work.Temp() + "restorebuf.TMP", "[Bookmark]\r\nFilename0=other.url\r\n");
    WriteBytes(work.Temp() + "restore.ini", "another program's restore.ini");
    view.text = "backup.kiv";
    view.chats = true;
    EXPECT_TRUE(Start().succeeded);
    EXPECT_EQ(ReadBytes(work.Temp() + "restorebuf.TMP"), "[Bookmark]\r\nFilename0=other.url\r\n");
    EXPECT_EQ(ReadBytes(work.Temp() + "restore.ini"), "another program's restore.ini");
    EXPECT_EQ(FolderEntries(work.Temp()), (std::vector<std::string>{"restore.ini", "restorebuf.TMP"}));
    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_NE(members[1].second.find("[Chats]\r\nFilename0=a.txt"), std::string::npos) << members[1].second;
    EXPECT_EQ(members[1].second.find("Bookmark"), std::string::npos) << members[1].second;
}

}  // namespace

// The bar shows each phase of a backup once, named, and never runs backwards within one:
// a file held open and tried again, and the manifest after the files, go on counting
// where the others stopped.
TEST_F(BackupCommandTest, EachPhaseHasOneBarThatNeverRunsBackwards) {
    const std::string held = Make("Chats\\held.txt", "held");
    for (int i = 0; i < 4; ++i) Make("Chats\\chat" + std::to_string(i) + ".txt", MakeBytes(30000, i, true));
    std::optional<FileStream> messengerHoldsIt(std::in_place, held, FileStream::Mode::OpenRead);
    // ICQ is closed, and the held file is tried again.
    class CloseAndRetry : public HeldFilesPolicy {
    public:
        explicit CloseAndRetry(std::optional<FileStream>& holder) : holder_(holder) {}
        DialogAnswer Decide(const std::vector<std::string>&, const std::string&) override {
            holder_.reset();
            return DialogAnswer::Retry;
        }

    private:
        std::optional<FileStream>& holder_;
    } policy(messengerHoldsIt);
    RecordingProgressBar bar;
    CancelAfterFiles never;
    BackupTools tools{bar, never, policy, nullptr};
    const BackupOutcome outcome = RunBackup({icq, {true, false, false}, work / "phases.kiv", false, TempDirectory}, tools);
    ASSERT_TRUE(outcome.succeeded) << outcome.failure;
    EXPECT_TRUE(outcome.leftOut.empty());

    EXPECT_EQ(bar.phases, (std::vector<std::string>{"Reading", "Writing", "Checking the backup"}));
    for (const auto& [phase, positions] : bar.PositionsByPhase())
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << phase;
    // Five chats and the manifest, counted in one run.
    std::vector<std::string> counts;
    for (int file = 1; file <= 6; ++file) counts.push_back(std::to_string(file) + " of 6");
    EXPECT_EQ(std::vector<std::string>(bar.fileCounts.begin(), bar.fileCounts.begin() + 6), counts);
}
