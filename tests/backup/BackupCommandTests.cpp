#include "backup/BackupCommand.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"
#include "backup/Manifest.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "CommandFakes.h"
#include "MessengerFixture.h"
#include "RecordingProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string SuccessStart = "Your ICQ backup has been successfully copied to: ";
const std::string SuccessEnd = "\n\nPlease make sure you also backup this program: you will need it to restore your backup !";

const EventLog BusyStates{"cursor hourglass", "caption Brimvel 2.30 - Please wait...", "title Brimvel 2.30 - Please wait..."};
const EventLog IdleState{"cursor default", "progress 0", "caption Brimvel 2.30", "title Brimvel 2.30"};

class BackupCommandTest : public MessengerFolderTest {
protected:
    void SetUp() override {
        MessengerFolderTest::SetUp();
        ASSERT_TRUE(SetCurrentDirectoryA(work.Path().c_str()));
    }

    BackupOutcome Start() { return StartButtonClick(view, window, dialogs); }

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
        for (const std::string& name : report.expanded) members.emplace_back(name, ReadBytes(into + name));
        fs::remove_all(into);
        return members;
    }

    EventLog log;
    FakeBackupView view{log};
    FakeWindow window{log};
    LoggedDialogs dialogs{log};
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
        // Replaced first, then refused as too short.
        {"a.b", true, DialogAnswer::Yes,
         {"dialog The output filename already exists.", "dialog No filename entered !", "focus OutputFilename"}, false},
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

TEST_F(BackupCommandTest, AChosenCategoryWithoutFoldersGivesAnArchiveOfTheManifestAlone) {
    view.text = work / "only manifest.kiv";
    view.chats = true;
    EXPECT_TRUE(Start().succeeded);
    const auto members = Members(work / "only manifest.kiv");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].first, "restore.ini");
    EXPECT_EQ(dialogs.shown.back().text, SuccessStart + work / "only manifest.kiv" + SuccessEnd);
}

TEST_F(BackupCommandTest, AManifestThatCannotBeWrittenIsReportedAfterTheIdleState) {
    Make("Chats\\a.txt");
    TempDirectory = work / "missing\\";
    view.text = "backup.kiv";
    view.chats = true;
    const BackupOutcome outcome = Start();
    EXPECT_FALSE(outcome.succeeded);
    const std::string report = "Brimvel caused an unexpected Windows error.\n\nError code: 1234\nError message: Unable to write to " +
                               work / "missing\\restorebuf.TMP";
    EXPECT_EQ(States(), Joined({{"cursor hourglass"}, IdleState, {"dialog Brimvel caused an unexpected Windows error."}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, report);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_FALSE(FileExists(work / "backup.kiv"));
}

TEST_F(BackupCommandTest, AnArchiveThatCannotBeWrittenIsNoSuccess) {
    Make("Chats\\a.txt");
    view.text = "no such folder\\backup.kiv";
    view.chats = true;
    const BackupOutcome outcome = Start();
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(States(), Joined({BusyStates, {"message Error!"}, IdleState,
                                {"dialog Your ICQ backup could not be written to: " + work / "no such folder\\backup.kiv"}}));
    EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Error);
    EXPECT_TRUE(FolderEntries(work.Temp()).empty());
}

TEST_F(BackupCommandTest, FilesLeftOutAreNamedWithTheirReasonsBeforeTheSuccess) {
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
    ASSERT_EQ(outcome.leftOut.size(), 3u);
    EXPECT_EQ(outcome.leftOut[0].path, lookAlike);
    EXPECT_EQ(outcome.leftOut[0].reason, ManifestLookAlikeReason);
    EXPECT_EQ(outcome.leftOut[1].path, icq + "\\NewDB\\123.idx");
    EXPECT_EQ(outcome.leftOut[1].reason, SameNameCollectedLaterReason);
    EXPECT_EQ(outcome.leftOut[2].path, held);
    EXPECT_EQ(outcome.leftOut[2].reason, DescribeLeftOutReason(LeftOutReason::HeldOpen));

    EXPECT_EQ(States(), Joined({BusyStates, IdleState,
                                {"dialog These files were left out of your ICQ backup:", "dialog " + SuccessStart + work / "backup.kiv"}}));
    const std::string& warning = dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
    for (const LeftOutOfBackup& file : outcome.leftOut) {
        EXPECT_NE(warning.find(file.path), std::string::npos) << file.path;
        EXPECT_NE(warning.find(file.reason), std::string::npos) << file.reason;
    }
    EXPECT_NE(warning.find("If ICQ is running, close it"), std::string::npos);

    const auto members = Members(work / "backup.kiv");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], std::make_pair(std::string("123.idx"), std::string("index")));
    EXPECT_EQ(members[1].first, "restore.ini");
    EXPECT_EQ(ReadBytes(lookAlike), "a user's own file");
    EXPECT_EQ(ReadBytes(index), "index");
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

}  // namespace
