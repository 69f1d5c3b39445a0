#include "history/ExportHistoryCommand.h"

#include "ArchiveBytes.h"
#include "HistoryDatabaseWriter.h"
#include "RecordingProgressBar.h"
#include "ScriptedDialogs.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"
#include "platform/CancelRequest.h"
#include "platform/FileNames.h"
#include "platform/WindowState.h"
#include "platform/WindowsTextDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class StopRequest : public CancelRequest {
public:
    bool Requested() override { return requested; }
    bool requested = false;
};

class FakeWindow : public WindowState {
public:
    void SetHourglassCursor() override { log.push_back("hourglass"); }
    void SetDefaultCursor() override { log.push_back("default cursor"); }
    void SetCaption(const std::string& caption) override { log.push_back("caption " + caption); }
    void SetApplicationTitle(const std::string&) override {}
    ProgressBar& Progress() override { return bar; }
    void OfferCancel(const std::string& work) override { log.push_back("offer " + work); }
    void WithdrawCancel() override { log.push_back("withdraw"); }
    CancelRequest& Cancel() override { return stop; }

    std::vector<std::string> log;
    RecordingProgressBar bar;
    StopRequest stop;
};

class FakeView : public ExportHistoryView {
public:
    bool ChooseBackup(std::string& chosen) override {
        chosen = backup;
        return !backup.empty();
    }
    bool ChooseNewFolder(std::string& chosen) override {
        chosen = folder;
        return !folder.empty();
    }
    void OpenPage(const std::string& page) override { opened.push_back(page); }

    std::string backup, folder;
    std::vector<std::string> opened;
};

std::string BackupOfOneAccount() {
    WrittenDatabase database;
    database.owner = {123456, "Me", "", "", {}, "secret", ""};
    database.contacts.push_back({2222222, "Bob"});
    database.events.push_back({2222222, 1000000000, "hello Bob"});
    const WrittenFiles files = WriteHistoryDatabase(database);
    return BuildArchiveBytes({{"restore.ini", ZlibStream("[2000a]\r\nFilename0=123456.dat\r\nFilename1=123456.idx\r\n")},
                              {"123456.dat", ZlibStream(files.data)},
                              {"123456.idx", ZlibStream(files.index)}});
}

struct ExportRun {
    WorkFolder work;
    FakeWindow window;
    FakeView view;
    ScriptedDialogs dialogs;
    const WindowsTextDecoder decoder;

    ExportRun() {
        WriteBytes(work / "backup.kiv", BackupOfOneAccount());
        view.backup = work / "backup.kiv";
        view.folder = work / "History";
    }
    ExportHistoryOutcome Click() { return ExportHistory1Click(view, window, dialogs, decoder); }
};

}  // namespace

TEST(ExportHistoryCommand, ExportsWithBusyCaptionsThenOffersTheIndexPage) {
    ExportRun run;
    run.dialogs.answers = {DialogAnswer::Yes};

    const ExportHistoryOutcome outcome = run.Click();

    EXPECT_TRUE(outcome.exported);
    EXPECT_TRUE(FileExists(run.work / "History/index.html"));
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(run.dialogs.shown[0].text.rfind("The history in " + (run.work / "backup.kiv") + " was exported to " +
                                                  (run.work / "History") + ": 1 contacts, 1 messages and events.",
                                              0),
              0u)
        << run.dialogs.shown[0].text;
    EXPECT_EQ(run.dialogs.shown[0].buttons, DialogButtons::YesNo);
    EXPECT_EQ(run.view.opened, (std::vector<std::string>{run.work / "History\\index.html"}));
    const std::vector<std::string>& log = run.window.log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "offer export");
    EXPECT_NE(std::find(log.begin(), log.end(), "caption " + BaseCaption + " - Please wait..."), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "default cursor"), log.end()) << "idle again at the end";
    EXPECT_EQ(log.back(), "withdraw");
}

TEST(ExportHistoryCommand, EveryFailureIsOneMessageAndLeavesNoFolder) {
    const struct {
        const char* what;
        void (*prepare)(ExportRun&);
        const char* message;
        DialogKind kind;
    } cases[] = {
        {"a folder that holds a file",
         [](ExportRun& run) {
             MakeDirectory(run.view.folder);
             WriteBytes(run.view.folder + "\\mine.txt", "mine");
         },
         "Cannot export into ", DialogKind::Error},
        {"a file that is no backup", [](ExportRun& run) { WriteBytes(run.view.backup, std::string(100, 'n')); },
         "The history could not be exported: ", DialogKind::Error},
        // A stop is no failure: a warning, as for a stopped backup or restore.
        {"a stop asked for", [](ExportRun& run) { run.window.stop.requested = true; }, "The export was stopped.",
         DialogKind::Warning},
    };
    for (const auto& c : cases) {
        ExportRun run;
        c.prepare(run);
        const ExportHistoryOutcome outcome = run.Click();
        EXPECT_FALSE(outcome.exported) << c.what;
        ASSERT_EQ(run.dialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(run.dialogs.shown[0].text.rfind(c.message, 0), 0u) << c.what << ": " << run.dialogs.shown[0].text;
        EXPECT_EQ(run.dialogs.shown[0].kind, c.kind) << c.what;
        EXPECT_FALSE(FileExists(run.view.folder + "\\index.html")) << c.what;
        EXPECT_TRUE(run.view.opened.empty()) << c.what;
        for (const std::string& name : FolderEntries(run.work.Path()))
            EXPECT_TRUE(name == "backup.kiv" || name == "History" || run.work / name + "\\" == run.work.Temp())
                << c.what << ": " << name << " was left";
    }
}

TEST(ExportHistoryCommand, ChoosingNothingDoesNothing) {
    ExportRun run;
    run.view.folder.clear();
    EXPECT_FALSE(run.Click().exported);
    EXPECT_TRUE(run.dialogs.shown.empty());
    EXPECT_TRUE(run.window.log.empty());
}
