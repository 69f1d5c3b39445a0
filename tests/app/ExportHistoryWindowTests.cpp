/*
 * Drives the whole Export History flow on the real main window. The watcher's one-shot title
 * handlers answer each dialog as it appears, a scripted No answers the final question, and the
 * test pumps messages until that question is recorded and the main window is active again. The
 * second test closes the first dialog in three ways and checks that nothing follows.
 */
#include "ArchiveBytes.h"
#include "BrimvelWindow.h"
#include "HistoryDatabaseWriter.h"

#include "app/ExportDialogs.h"
#include "app/resource.h"
#include "platform/FileNames.h"
#include "platform/Timestamp.h"

#include <shlobj.h>

// Actions > Export History: what to read (a backup), the restore's open dialog, the
// folder chooser showing the suggested new folder in Documents (another is chosen, and the
// suggestion goes again), then the offer to open the index; No opens nothing and leaves
// the export in place.
TEST_F(BrimvelWindow, ExportHistoryWritesTheFolderChosenAndOffersItsIndex) {
    StartAtInstallation();
    WrittenDatabase database;
    database.owner = {123456, "Me", "", "", {}, "secret", ""};
    database.contacts.push_back({2222222, "Bob"});
    database.events.push_back({2222222, 1000000000, "hello Bob"});
    const WrittenFiles files = WriteHistoryDatabase(database);
    const std::string archive = work / "backup.kiv";
    // The backup is an archive of zlib streams whose restore.ini names the .dat and .idx files
    // written from the database above. The export therefore finds one contact and one event.
    WriteBytes(archive, BuildArchiveBytes({{"restore.ini", ZlibStream("[2000a]\r\nFilename0=123456.dat\r\nFilename1=123456.idx\r\n")},
                                           {"123456.dat", ZlibStream(files.data)},
                                           {"123456.idx", ZlibStream(files.index)}}));
    const std::string folder = work / "History";
    ASSERT_TRUE(MakeDirectory(folder));
    const std::string documents = DocumentsFolder();
    ASSERT_FALSE(documents.empty());
    // The suggestion is Documents\ICQ history plus the first ten characters of the local
    // timestamp. It must not exist beforehand, or the check that the untaken suggestion is removed
    // would prove nothing.
    const std::string suggested = documents + "\\ICQ history " + LocalTimestamp().substr(0, 10);
    ASSERT_FALSE(DirectoryExists(suggested)) << "left by another run";
    bool suggestionShown = false;

    const std::size_t before = watcher.BoxCount();
    // Each Handle is consumed by the first window with exactly that title, so registering all
    // three up front still answers them in the order they appear.
    watcher.Handle("Export History", [](HWND dialog) { PressDialogButton(dialog, IDC_EXPORTFROMBACKUP); });
    watcher.Handle("Please select your backup file:", [&](HWND dialog) { ChooseFileName(dialog, archive); });
    // Runs on the watcher's thread while the chooser is open. It notes whether the suggested
    // folder exists at that moment, then selects the prepared folder by path and confirms. The
    // TRUE argument means lParam is a path string.
    watcher.Handle("Export History: where to", [&](HWND chooser) {
        suggestionShown = DirectoryExists(suggested);
        SendMessageTimeoutA(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()), SMTO_NORMAL,
                            5000, nullptr);
        PressDialogButton(chooser, IDOK);
    });
    // The only scripted answer, for the Yes/No offer to open the index. No opens nothing.
    watcher.Answer({IDNO});
    PostMessageA(Main(), WM_COMMAND, IDM_EXPORTHISTORY1, 0);
    // Waits for exactly one more recorded box and for the main window to be active again, which
    // happens only once the export has finished.
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == before + 1 && GetActiveWindow() == Main(); }, 20000));

    const AnsweredBox offer = watcher.Boxes().back();
    EXPECT_EQ(offer.title, "Confirm");
    EXPECT_EQ(offer.text, "The history in " + archive + " was exported to " + folder +
                              ": 1 contacts, 1 messages and events.\n\nEvery record was read whole.\n\nDo you want to open it now?");
    EXPECT_NE(ReadBytes(folder + "\\2222222 Bob.html").find("hello Bob"), std::string::npos);
    EXPECT_TRUE(FileExists(folder + "\\index.html"));
    EXPECT_TRUE(suggestionShown) << "the suggested folder exists while the chooser shows it";
    EXPECT_FALSE(DirectoryExists(suggested)) << "the suggestion not taken goes again";
    // The main window's caption is unchanged by the export.
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    EXPECT_TRUE(watcher.Unexpected().empty());
}

// The question of what to read ends the export on Cancel, on Esc and on its close box,
// before anything else is asked or made.
TEST_F(BrimvelWindow, ExportHistoryEndsAtTheFirstQuestionOnCancelEscOrCloseBox) {
    StartAtInstallation();
    // Captureless lambdas convert to plain function pointers, so the three ways to close fit in
    // one const array.
    const struct {
        const char* how;
        void (*close)(HWND);
    } cases[] = {
        {"Cancel", [](HWND dialog) { PressDialogButton(dialog, IDCANCEL); }},
        {"Esc",
         [](HWND dialog) {
             // Esc is real input and goes to the foreground window, so this first waits for the
             // dialog to come to the front.
             WaitFor([dialog] { return GetForegroundWindow() == dialog; }, 5000);
             PressKey(VK_ESCAPE);
         }},
        {"the close box", [](HWND dialog) { ClickCloseBox(dialog); }},
    };
    const std::size_t before = watcher.BoxCount();
    for (const auto& c : cases) {
        bool asked = false;
        HWND question = nullptr;
        // Registered again on each pass, because the watcher drops a handler after its one use.
        watcher.Handle("Export History", [&](HWND dialog) {
            question = dialog;
            asked = true;
            c.close(dialog);
        });
        PostMessageA(Main(), WM_COMMAND, IDM_EXPORTHISTORY1, 0);
        // A pass ends once the handler has run, the dialog window no longer exists and the main
        // window is active again.
        ASSERT_TRUE(Pump([&] { return asked && !IsWindow(question) && GetActiveWindow() == Main(); }, 20000)) << c.how;
    }
    // None of the three closings produced a message box.
    EXPECT_EQ(watcher.BoxCount(), before) << "no message";
    EXPECT_TRUE(watcher.Unexpected().empty());
}
