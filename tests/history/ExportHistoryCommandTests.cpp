/*
 * Runs ExportHistory1Click end to end with fakes. FakeView answers the source, backup, folder and
 * export-folder choices. FakeWindow logs cursor, caption and cancel calls. ScriptedDialogs
 * supplies answers and records every message box. Each ExportRun builds a work folder holding a
 * compressed backup of one account, an empty Documents folder and a default target "History" that
 * does not exist yet. The tests check the outcome, the single dialog shown, what is left on disk
 * and the window calls: for success, failures, a stop, each cancelled choice, each source kind,
 * the suggested folder in Documents, and links across code pages.
 */
#include "app/ExportHistoryCommand.h"

#include "ArchiveBytes.h"
#include "HistoryDatabaseWriter.h"
#include "RecordingProgressBar.h"
#include "ScriptedDialogs.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"
#include "platform/CancelRequest.h"
#include "ExportLinks.h"
#include "ProgramStateGuard.h"
#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/Timestamp.h"
#include "platform/WindowState.h"
#include "platform/WindowsTextDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The test sets requested, and Requested returns it on every poll, so a stop can be asked for
// before the run starts.
class StopRequest : public CancelRequest {
public:
    bool Requested() override { return requested; }
    bool requested = false;
};

// Logs cursor, caption and cancel calls in order so tests can check the sequence.
// SetApplicationTitle is not logged.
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

// Answers the questions from its members: an empty name is a cancelled dialog; the export
// goes into the suggested folder when acceptSuggestion, otherwise into folder.
class FakeView : public ExportHistoryView {
public:
    ExportSourceKind ChooseSourceKind(const std::string& installation) override {
        installations.push_back(installation);
        return kind;
    }
    bool ChooseBackup(std::string& chosen) override {
        chosen = backup;
        return !backup.empty();
    }
    bool ChooseDatabaseFolder(std::string& chosen) override {
        chosen = databaseFolder;
        return !databaseFolder.empty();
    }
    std::string DocumentsFolder() override { return documents; }
    bool ChooseExportFolder(const std::string& suggestion, std::string& chosen) override {
        suggested = suggestion;
        // Records, at the moment the chooser is shown, whether the suggested folder exists and is
        // empty.
        suggestionShown = DirectoryExists(suggestion) && IsEmptyFolder(suggestion);
        chosen = acceptSuggestion ? suggestion : folder;
        // acceptSuggestion takes precedence over folder. With no acceptance and an empty folder,
        // the empty choice returns false, like a cancel.
        return !chosen.empty();
    }
    void OpenPage(const std::string& page) override { opened.push_back(page); }

    ExportSourceKind kind = ExportSourceKind::Backup;
    std::string backup, databaseFolder, documents, folder;
    bool acceptSuggestion = false;
    std::vector<std::string> installations;
    std::string suggested;
    bool suggestionShown = false;
    std::vector<std::string> opened;
};

// One account, 123456, with contact 2222222 and one event. It is packed as an archive whose
// restore.ini lists the .dat and .idx entries, each stream zlib-compressed. The success message
// counts "1 contacts, 1 messages and events" from it.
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
    // Members are built in declaration order, so state is built before, and destroyed after,
    // everything else in the run.
    ProgramStateGuard state;
    WorkFolder work;
    FakeWindow window;
    FakeView view;
    ScriptedDialogs dialogs;
    const WindowsTextDecoder decoder;

    ExportRun() {
        // The backup exists, "History" is only named, and Documents is made empty, because the
        // suggested folder goes there.
        WriteBytes(work / "backup.kiv", BackupOfOneAccount());
        view.backup = work / "backup.kiv";
        view.folder = work / "History";
        MakeDirectory(work / "Documents");
        view.documents = work / "Documents";
    }
    ExportOutcome Click() { return ExportHistory1Click(view, window, dialogs, decoder); }
};

}  // namespace

TEST(ExportHistoryCommand, ExportsWithBusyCaptionsThenOffersTheIndexPage) {
    ExportRun run;
    // The single dialog is the Yes/No offer to open the index page. Yes makes the command call
    // OpenPage.
    run.dialogs.answers = {DialogAnswer::Yes};

    const ExportOutcome outcome = run.Click();

    EXPECT_TRUE(outcome.Exported());
    EXPECT_TRUE(FileExists(run.work / "History/index.html"));
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    // rfind with position 0 is a prefix test on the source, the target and the counts.
    EXPECT_EQ(run.dialogs.shown[0].text.rfind("The history in " + (run.work / "backup.kiv") + " was exported to " +
                                                  (run.work / "History") + ": 1 contacts, 1 messages and events.",
                                              0),
              0u)
        << run.dialogs.shown[0].text;
    EXPECT_EQ(run.dialogs.shown[0].buttons, DialogButtons::YesNo);
    // The opened page is named with a backslash.
    EXPECT_EQ(run.view.opened, (std::vector<std::string>{run.work / "History\\index.html"}));
    const std::vector<std::string>& log = run.window.log;
    ASSERT_GE(log.size(), 3u);
    // The cancel offer comes first and its withdrawal last. In between, the caption gains " -
    // Please wait..." and the default cursor comes back.
    EXPECT_EQ(log.front(), "offer export");
    EXPECT_NE(std::find(log.begin(), log.end(), "caption " + BaseCaption + " - Please wait..."), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "default cursor"), log.end()) << "idle again at the end";
    EXPECT_EQ(log.back(), "withdraw");
}

TEST(ExportHistoryCommand, EveryFailureIsOneMessageAndLeavesNoFolder) {
    // Each case makes the command fail at one point and gives the message prefix and dialog kind
    // expected.
    const struct {
        const char* what;
        void (*prepare)(ExportRun&);
        const char* message;
        DialogKind kind;
    } cases[] = {
        {"a folder that holds a file",
         [](ExportRun& run) {
             // The target already holds a file, so the export folder is refused before anything is
             // written.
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
    // A fresh run per case, so nothing carries over between cases.
    for (const auto& c : cases) {
        ExportRun run;
        c.prepare(run);
        const ExportOutcome outcome = run.Click();
        EXPECT_FALSE(outcome.Exported()) << c.what;
        ASSERT_EQ(run.dialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(run.dialogs.shown[0].text.rfind(c.message, 0), 0u) << c.what << ": " << run.dialogs.shown[0].text;
        EXPECT_EQ(run.dialogs.shown[0].kind, c.kind) << c.what;
        // Nothing reaches the chosen folder, not even in the first case, where that folder exists.
        EXPECT_FALSE(FileExists(run.view.folder + "\\index.html")) << c.what;
        EXPECT_TRUE(run.view.opened.empty()) << c.what;
        // Only the three names from setup and the temp folder may remain. The temp folder is
        // recognised by comparing the path plus a trailing backslash with Temp().
        for (const std::string& name : FolderEntries(run.work.Path()))
            EXPECT_TRUE(name == "backup.kiv" || name == "History" || name == "Documents" ||
                        run.work / name + "\\" == run.work.Temp())
                << c.what << ": " << name << " was left";
        // A suggested folder made in Documents for the chooser must be gone again.
        EXPECT_EQ(FolderEntries(run.view.documents), std::vector<std::string>()) << c.what << ": the suggested folder was left";
    }
}

TEST(ExportHistoryCommand, ChoosingNothingDoesNothing) {
    const struct {
        const char* what;
        void (*cancel)(FakeView&);
    } cases[] = {
        {"Cancel to what to read", [](FakeView& view) { view.kind = ExportSourceKind::Cancelled; }},
        {"no backup chosen", [](FakeView& view) { view.backup.clear(); }},
        {"no database folder chosen",
         [](FakeView& view) {
             view.kind = ExportSourceKind::DatabaseFolder;
             view.databaseFolder.clear();
         }},
        {"no folder to export into", [](FakeView& view) { view.folder.clear(); }},
    };
    // Each case cancels one choice. No dialog and no window call may follow, so nothing, not even
    // the busy cursor, starts before every choice is made.
    for (const auto& c : cases) {
        ExportRun run;
        c.cancel(run.view);
        EXPECT_FALSE(run.Click().Exported()) << c.what;
        EXPECT_TRUE(run.dialogs.shown.empty()) << c.what;
        EXPECT_TRUE(run.window.log.empty()) << c.what;
        EXPECT_EQ(FolderEntries(run.view.documents), std::vector<std::string>()) << c.what << ": the suggested folder was left";
    }
}

// The history is read from what the user has: a backup, the installation chosen on the
// ICQ Directory page, or a folder of database files.
TEST(ExportHistoryCommand, ReadsTheBackupTheInstallationOrTheFolderChosen) {
    const struct {
        const char* what;
        ExportSourceKind kind;
    } cases[] = {
        {"a backup", ExportSourceKind::Backup},
        {"the installation", ExportSourceKind::Installation},
        {"a database folder", ExportSourceKind::DatabaseFolder},
    };
    for (const auto& c : cases) {
        ExportRun run;
        // Every source holds contact 2222222 named Bob. The ExportRun backup holds it too, so each
        // export must write "2222222 Bob.html".
        const WrittenFiles files = WriteNamedContactsDatabase({{2222222, "Bob", "Bob", {}}});
        MakeDirectory(run.work / "ICQ");
        MakeDirectory(run.work / "ICQ\\2000a");
        WriteBytes(run.work / "ICQ\\2000a\\123456.dat", files.data);
        WriteBytes(run.work / "ICQ\\2000a\\123456.idx", files.index);
        // The global ICQDirectory is what the Installation kind reads from. The database sits in
        // its 2000a subfolder.
        ICQDirectory = run.work / "ICQ";
        run.view.kind = c.kind;
        run.view.backup = run.work / "backup.kiv";
        run.view.databaseFolder = run.work / "ICQ\\2000a";
        // No declines opening the index page, so OpenPage is not called.
        run.dialogs.answers = {DialogAnswer::No};

        const ExportOutcome outcome = run.Click();

        EXPECT_TRUE(outcome.Exported()) << c.what;
        // For every kind, the source chooser is asked once, with ICQDirectory as the installation.
        EXPECT_EQ(run.view.installations, std::vector<std::string>{run.work / "ICQ"}) << c.what;
        EXPECT_TRUE(FileExists(run.work / "History\\2222222 Bob.html")) << c.what;
        // The message must name where the history came from: the backup file, the installation
        // folder or the database folder.
        const std::string from = c.kind == ExportSourceKind::Backup          ? run.view.backup
                                 : c.kind == ExportSourceKind::Installation ? ICQDirectory
                                                                            : run.view.databaseFolder;
        ASSERT_EQ(run.dialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(run.dialogs.shown[0].text.rfind("The history in " + from + " was exported to ", 0), 0u)
            << c.what << ": " << run.dialogs.shown[0].text;
    }

    ExportRun none;
    // With ICQDirectory empty, choosing Installation gives one message and no window calls.
    ICQDirectory.clear();
    none.view.kind = ExportSourceKind::Installation;
    EXPECT_FALSE(none.Click().Exported());
    ASSERT_EQ(none.dialogs.shown.size(), 1u);
    EXPECT_EQ(none.dialogs.shown[0].text,
              "No ICQ installation is chosen. Choose its folder on the ICQ Directory page first.");
    EXPECT_TRUE(none.window.log.empty());
}

// The folder chooser shows a new, empty "ICQ history DATE" in Documents chosen, beside
// what is there already; taken, the export goes there; not taken, it goes again.
TEST(ExportHistoryCommand, SuggestsANewFolderInDocumentsAndRemovesItUnused) {
    // The first 10 characters of LocalTimestamp, the date that the suggested folder's name
    // carries.
    const std::string date = LocalTimestamp().substr(0, 10);
    const struct {
        const char* what;
        bool accept;
        const char* other;  // where the export goes instead; empty: cancelled
        bool exported;
    } cases[] = {
        {"the suggestion taken", true, "", true},
        {"another folder chosen", false, "History", true},
        {"the chooser cancelled", false, "", false},
    };
    for (const auto& c : cases) {
        ExportRun run;
        const std::string taken = run.view.documents + "\\ICQ history " + date;
        // The folder of today's name already exists and holds a file, so the suggestion must fall
        // back to the " (2)" form.
        MakeDirectory(taken);
        WriteBytes(taken + "\\mine.txt", "mine");
        run.view.acceptSuggestion = c.accept;
        // An empty other leaves folder empty, which, without acceptance, cancels the chooser.
        run.view.folder = *c.other ? run.work / c.other : std::string();
        run.dialogs.answers = {DialogAnswer::No};

        EXPECT_EQ(run.Click().Exported(), c.exported) << c.what;

        EXPECT_EQ(run.view.suggested, taken + " (2)") << c.what;
        EXPECT_TRUE(run.view.suggestionShown) << c.what << ": the chooser shows the folder, new and empty";
        // The suggestion stays only when taken. Shown but not taken, it is removed again, and the
        // user's folder keeps its file.
        EXPECT_EQ(FileExists(run.view.suggested + "\\index.html"), c.accept) << c.what;
        EXPECT_EQ(DirectoryExists(run.view.suggested), c.accept) << c.what;
        EXPECT_EQ(ReadBytes(taken + "\\mine.txt"), "mine") << c.what;
    }
}

// Through the window, too, every link of every page leads to a file of the export,
// whatever the code page of the names.
TEST(ExportHistoryCommand, EveryLinkLeadsToAFileOfTheExport) {
    // Each case is a set of contacts whose names use a particular code page.
    for (const NamedContactsCase& c : NamedContactsCases()) {
        ExportRun run;
        const WrittenFiles files = WriteNamedContactsDatabase(c.contacts);
        WriteBytes(run.view.backup,
                   BuildArchiveBytes({{"restore.ini", ZlibStream("[2000a]\r\nFilename0=123456.dat\r\nFilename1=123456.idx\r\n")},
                                      {"123456.dat", ZlibStream(files.data)},
                                      {"123456.idx", ZlibStream(files.index)}}));
        // A decoder for the case's code page, passed directly instead of run.decoder.
        const WindowsTextDecoder decoder(static_cast<int>(c.codePage));
        run.dialogs.answers = {DialogAnswer::No};

        EXPECT_TRUE(ExportHistory1Click(run.view, run.window, run.dialogs, decoder).Exported()) << c.what;

        // No link in any exported page may be broken, and each contact's expected file stem must
        // be among the exported files.
        EXPECT_EQ(BrokenLinks(run.view.folder), std::vector<std::string>()) << c.what;
        const std::set<std::string> exported = ExportedFiles(run.view.folder);
        for (const NamedContact& contact : c.contacts)
            EXPECT_EQ(exported.count(ExpectedStem(contact) + ".html"), 1u) << c.what << ": " << ExpectedStem(contact);
    }
}
