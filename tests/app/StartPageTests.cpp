#include "ArchiveBytes.h"
#include "BrimvelWindow.h"
#include "StartedPrograms.h"

#include "app/resource.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/UserSettings.h"
#include "restore/ReplacedFiles.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include <commctrl.h>

namespace {

// The program started at the fixture installation, its Start page selected by a click on
// the page's tab.
class StartPage : public BrimvelWindow {
protected:
    void SetUp() override {
        StartAtInstallation();
        edit = Control(IDC_START, IDC_OUTPUTFILENAME);
        chats = Control(IDC_START, IDC_CHATS);
        ClickTab(2);
        ASSERT_TRUE(Pump([&] { return SelectedPage() == 2 && IsWindowVisible(Page(IDC_START)); }));
    }

    HWND edit = nullptr;
    HWND chats = nullptr;
};

// The folder of the test program, where the build puts the programs it starts.
std::string ProgramFolder() {
    char path[MAX_PATH];
    const std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of('\\'));
}

}  // namespace

// A click on a button of the Start page never takes the focus: a name typed and followed
// at once by a click on "Start Backup !" is used as typed. Then the archive goes back
// through Actions > Restore Backup.
TEST_F(StartPage, BackupUsesTheNameAsTypedAndRestoresThroughTheMenu) {
    ClickOn(chats);
    ASSERT_TRUE(Pump([&] { return SendMessageA(chats, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    TypeText("backup");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "backup"; }));

    ClickOn(Control(IDC_START, IDC_STARTBUTTON));
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 1; }));
    const AnsweredBox done = watcher.Boxes().back();
    EXPECT_EQ(done.title, "Information");
    EXPECT_EQ(done.text, "Your ICQ backup has been successfully copied to: " + installation +
                             "\\backup\n\nPlease make sure you also backup this program: you will need it to restore "
                             "your backup !");
    EXPECT_TRUE(FileExists(installation + "\\backup")) << "written relative to the list's directory, as typed";
    EXPECT_FALSE(FileExists(installation + "\\backup.kiv"));
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == Main(); }));
    EXPECT_EQ(GetFocus(), edit) << "the click left the focus in the name field";
    EXPECT_EQ(TextOf(edit), "backup");
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");

    // Leaving the field by keyboard gives the name its extension and full path.
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == Control(IDC_START, IDC_BROWSE); }));
    EXPECT_EQ(TextOf(edit), installation + "\\backup.kiv");

    ASSERT_TRUE(DeleteFileA((installation + "\\Chats\\alice.txt").c_str()));
    watcher.Handle("Please select your backup file:",
                   [&](HWND dialog) { ChooseFileName(dialog, installation + "\\backup"); });
    // Yes to what the restore will do, No to starting ICQ.
    watcher.Answer({IDYES, IDNO});
    PostMessageA(Main(), WM_COMMAND, IDM_RESTOREBACKUP1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 3; }, 20000));
    EXPECT_EQ(watcher.Boxes()[1].text.rfind("The backup " + installation + "\\backup will be restored into your ICQ "
                                            "folder " + installation + ":\n\n1 file new, 0 files replaced, 0 files unchanged.",
                                            0),
              0u)
        << watcher.Boxes()[1].text;
    const AnsweredBox restored = watcher.Boxes().back();
    EXPECT_EQ(restored.title, "Confirm");
    EXPECT_EQ(restored.text, "Your ICQ Backup is successfully restored to " + installation +
                                 ".\n\nDo you want to start ICQ ?");
    EXPECT_EQ(ReadBytes(installation + "\\Chats\\alice.txt"), chatBytes);
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    EXPECT_EQ(SendMessageA(GetDlgItem(Main(), IDC_PROGRESSBAR), PBM_GETPOS, 0, 0), 0);
}

// The Start page's controls, in the order Tab reaches them, and the line it shows while
// disabled.
const int StartPageControls[] = {IDC_OUTPUTFILENAMEBOX, IDC_OUTPUTFILENAME, IDC_BROWSE, IDC_BACKUPBOX,
                                 IDC_CHATS, IDC_CONTACTLISTS, IDC_BOOKMARKS, IDC_STARTBUTTON};
const std::string ChooseFirstLine = "Choose your ICQ folder on the ICQ Directory page first.";

// While no messenger directory is chosen the Start page shows, greyed, with a line that
// says why, but takes no input.
TEST_F(BrimvelWindow, DisabledStartPageTakesNoInput) {
    Start();
    ASSERT_EQ(watcher.BoxCount(), 1u) << "message (1)";
    Show();
    HWND page = Page(IDC_START);
    HWND edit = Control(IDC_START, IDC_OUTPUTFILENAME);
    HWND chats = Control(IDC_START, IDC_CHATS);
    HWND line = Control(IDC_START, IDC_CHOOSEDIRECTORYFIRST);
    ASSERT_FALSE(IsWindowEnabled(page));
    for (int id : StartPageControls) EXPECT_FALSE(IsWindowEnabled(Control(IDC_START, id))) << "greyed: " << id;
    EXPECT_EQ(TextOf(line), ChooseFirstLine);

    PressAltKey('s');
    Drain();
    EXPECT_EQ(SelectedPage(), 0) << "Alt+S does not select a disabled page";
    PressAltKey('i');
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 1; })) << "while Alt+I selects an enabled one";

    ClickTab(2);
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 2 && IsWindowVisible(page); })) << "its tab still selects it";
    EXPECT_TRUE(IsWindowVisible(line));
    ClickOn(edit);
    TypeText("x");
    ClickOn(chats);
    ClickOn(Control(IDC_START, IDC_STARTBUTTON));
    for (int i = 0; i < 4; ++i) PressKey(VK_TAB);
    Drain();
    EXPECT_FALSE(IsChild(page, GetFocus()));
    EXPECT_EQ(TextOf(edit), "");
    EXPECT_EQ(SendMessageA(chats, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(watcher.BoxCount(), 1u) << "the start button ran nothing";

    // Restoring needs a messenger directory: the ICQ Directory page comes to the front.
    PostMessageA(Main(), WM_COMMAND, IDM_RESTOREBACKUP1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 2 && GetActiveWindow() == Main(); }));
    EXPECT_EQ(watcher.Boxes().back().title, "Error");
    EXPECT_EQ(watcher.Boxes().back().text, "Please first select your ICQ directory !");
    EXPECT_EQ(SelectedPage(), 1);
    EXPECT_EQ(GetFocus(), Control(IDC_ICQDIR, IDC_ICQDIRLIST));

    // Choosing the messenger's directory enables the page, and the line goes.
    Form().PointListAt(installation);
    EXPECT_TRUE(IsWindowEnabled(page));
    EXPECT_EQ(ICQDirectory, installation);
    for (int id : StartPageControls) EXPECT_TRUE(IsWindowEnabled(Control(IDC_START, id))) << id;
    EXPECT_FALSE(IsWindowVisible(line));
}

// Tab takes the keyboard through the Start page in order, the buttons included, and on to
// the tabs; leaving the name field by Tab gives the name its extension and full path.
TEST_F(StartPage, TabReachesEveryControlInOrder) {
    EXPECT_FALSE(IsWindowVisible(Control(IDC_START, IDC_CHOOSEDIRECTORYFIRST))) << "the page is enabled";
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    TypeText("keys");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "keys"; }));
    for (int id : {IDC_BROWSE, IDC_CHATS, IDC_CONTACTLISTS, IDC_BOOKMARKS, IDC_STARTBUTTON}) {
        PressKey(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == Control(IDC_START, id); })) << "next: " << id;
    }
    EXPECT_EQ(TextOf(edit), installation + "\\keys.kiv");
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == GetDlgItem(Main(), IDC_PAGECONTROL); }));
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    EXPECT_EQ(watcher.BoxCount(), 0u) << "passing a button presses nothing";
}


// Tabbing through the empty name field leaves it empty (no file called ".kiv"); a name,
// once made a full path, is shown whole by the field's hint, where the field is too narrow.
TEST_F(StartPage, TheNameFieldStaysEmptyAndItsHintShowsTheWholePath) {
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == Control(IDC_START, IDC_BROWSE); }));
    EXPECT_EQ(TextOf(edit), "");
    EXPECT_EQ(HintOf(Main(), edit), "");

    PressKeyWithShift(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    TypeText("a backup with a long name");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "a backup with a long name"; }));
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == Control(IDC_START, IDC_BROWSE); }));
    const std::string whole = installation + "\\a backup with a long name.kiv";
    EXPECT_EQ(TextOf(edit), whole) << "a bare name lands in the current folder, as before";
    // The hints hand back about 80 characters of a text, however long the text they show.
    const std::string hint = HintOf(Main(), edit);
    EXPECT_GE(hint.size(), std::min<std::size_t>(whole.size(), 79));
    EXPECT_EQ(whole.rfind(hint, 0), 0u) << hint;
    RECT field;
    GetClientRect(edit, &field);
    EXPECT_EQ(field.right, 156 - 4) << "the field keeps its size";
}

// Enter and Space on the focused "Start Backup !" start a backup, as a click does, and
// the focus stays on the button.
TEST_F(StartPage, EnterAndSpaceOnTheStartButtonStartABackup) {
    HWND start = Control(IDC_START, IDC_STARTBUTTON);
    ClickOn(chats);
    ASSERT_TRUE(Pump([&] { return SendMessageA(chats, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    const struct {
        const char* what;
        WORD key;
        const char* name;
    } cases[] = {{"Enter", VK_RETURN, "by enter"}, {"Space", VK_SPACE, "by space"}};
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form().SetOutputFilename(c.name);
        // Shift+Tab from the name field wraps round to the tabs; once more is the button.
        PressKeyWithShift(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == GetDlgItem(Main(), IDC_PAGECONTROL); }));
        PressKeyWithShift(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == start; }));
        const std::size_t before = watcher.BoxCount();
        PressKey(c.key);
        ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == before + 1 && GetActiveWindow() == Main(); }));
        const AnsweredBox done = watcher.Boxes().back();
        EXPECT_EQ(done.title, "Information");
        const std::string archive = installation + "\\" + c.name + ".kiv";
        EXPECT_EQ(done.text.rfind("Your ICQ backup has been successfully copied to: " + archive + "\n\n", 0), 0u)
            << done.text;
        EXPECT_TRUE(FileExists(archive));
        EXPECT_EQ(GetFocus(), start);
        // On round to the name field for the next case.
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    }
}

// Enter and Space on the focused ".." open the save dialog, as a click does.
TEST_F(StartPage, EnterAndSpaceOnTheBrowseButtonOpenTheSaveDialog) {
    HWND browse = Control(IDC_START, IDC_BROWSE);
    const struct {
        const char* what;
        WORD key;
        const char* chosen;
        const char* named;
    } cases[] = {{"Enter", VK_RETURN, "by enter.backup", "by enter.kiv"}, {"Space", VK_SPACE, "by space", "by space.kiv"}};
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PressKey(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == browse; }));
        const std::string chosen = work / c.chosen;
        watcher.Handle("Please enter an output filename:", [&](HWND dialog) { ChooseFileName(dialog, chosen); });
        PressKey(c.key);
        ASSERT_TRUE(Pump([&] { return TextOf(edit) == work / c.named; }));
        ASSERT_TRUE(Pump([&] { return GetActiveWindow() == Main() && GetFocus() == browse; }));
        PressKeyWithShift(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));
    }
    EXPECT_EQ(watcher.BoxCount(), 0u);
}

// Enter pressed while the backup runs was meant for nothing on screen yet: the result
// message stays until it is answered.
TEST_F(StartPage, AKeyPressedWhileBusyDoesNotAnswerTheResult) {
    ClickOn(chats);
    ClickOn(edit);
    TypeText("queued.kiv");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "queued.kiv" && GetFocus() == edit; }));

    std::atomic<bool> answered{false};
    std::atomic<bool> stayed{false};
    watcher.Handle("Information", [&](HWND box) {
        // Each sent message is handled when the box's thread next looks at its queue;
        // after the second, input that was waiting there has been dispatched.
        DWORD_PTR ignored;
        for (int i = 0; i < 2; ++i) SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        stayed = IsWindow(box) && IsWindowVisible(box);
        PressDialogButton(box, IDOK);
        answered = true;
    });
    // Both reach the queue before the window handles either: the click starts the backup,
    // the Enter waits behind it.
    ClickOn(Control(IDC_START, IDC_STARTBUTTON));
    PressKey(VK_RETURN);
    ASSERT_TRUE(Pump([&] { return answered.load(); })) << "the result message was never seen";
    EXPECT_TRUE(stayed) << "the queued Enter answered the result message";
    EXPECT_TRUE(FileExists(installation + "\\queued.kiv"));
}

// Only Yes replaces an existing backup: Esc and the close box leave it as it was, and no
// backup is made.
TEST_F(StartPage, TheReplaceQuestionClosedWithoutAnAnswerKeepsTheOldBackup) {
    const std::string old = installation + "\\old.kiv";
    const std::string oldBytes = "a good older backup";
    ClickOn(chats);
    ClickOn(edit);
    TypeText("old.kiv");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "old.kiv" && GetFocus() == edit; }));
    const struct {
        const char* what;
        int answer;
        bool replaced;
    } cases[] = {
        {"Esc", EscapeKey, false},
        {"the close box", CloseBox, false},
        {"Yes", IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(old, oldBytes);
        const std::size_t before = watcher.BoxCount();
        const std::size_t boxes = c.replaced ? 2 : 1;
        watcher.Answer({c.answer});
        ClickOn(Control(IDC_START, IDC_STARTBUTTON));
        ASSERT_TRUE(Pump([&] { return watcher.BoxCount() >= before + boxes && GetActiveWindow() == Main(); }));
        Drain();
        const std::vector<AnsweredBox> shown = watcher.Boxes();
        ASSERT_EQ(shown.size(), before + boxes);
        EXPECT_EQ(shown[before].title, "Warning");
        EXPECT_EQ(shown[before].text, "The output filename already exists.\nDo you want to replace it?");
        EXPECT_EQ(shown.back().title, c.replaced ? "Information" : "Warning");
        EXPECT_EQ(ReadBytes(old) == oldBytes, !c.replaced);
        EXPECT_EQ(FolderEntries(installation), (std::vector<std::string>{"Chats", "ICQ.exe", "old.kiv"}))
            << "no new file beside it";
        EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    }
}

// Esc and the close box on the question about files held open stop the backup, as Abort
// does: nothing is written.
TEST_F(StartPage, TheHeldFilesQuestionClosedWithoutAnAnswerStopsTheBackup) {
    ClickOn(chats);
    ClickOn(edit);
    TypeText("held.kiv");
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == "held.kiv" && GetFocus() == edit; }));
    const std::string chat = installation + "\\Chats\\alice.txt";
    const struct {
        const char* what;
        int answer;
    } cases[] = {{"Esc", EscapeKey}, {"the close box", CloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = watcher.BoxCount();
        // The running messenger holds the chat open without sharing it.
        std::optional<FileStream> holder(std::in_place, chat, FileStream::Mode::OpenRead);
        watcher.Answer({c.answer});
        ClickOn(Control(IDC_START, IDC_STARTBUTTON));
        const bool ended = Pump([&] { return watcher.BoxCount() >= before + 2 && GetActiveWindow() == Main(); });
        holder.reset();
        ASSERT_TRUE(ended);
        Drain();
        const std::vector<AnsweredBox> shown = watcher.Boxes();
        ASSERT_EQ(shown.size(), before + 2);
        EXPECT_EQ(shown[before].title, "Warning");
        EXPECT_EQ(shown[before].text.rfind("These files are held open by another program, most likely a running ICQ, "
                                           "and could not be read:\n\n" + chat + "\n\n",
                                           0),
                  0u)
            << shown[before].text;
        EXPECT_EQ(shown[before + 1].text, "The backup was stopped; no backup was written.");
        EXPECT_FALSE(FileExists(installation + "\\held.kiv"));
        EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    }
}

// The restore's last question starts the messenger only on Yes: Esc and the close box
// start nothing.
TEST_F(StartPage, TheStartQuestionClosedWithoutAnAnswerStartsNothing) {
    StartedPrograms started;
    ASSERT_TRUE(started.Joined());
    // A real program in the messenger's place, so that a start would be a real one.
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\record_start.exe").c_str(), (installation + "\\ICQ.exe").c_str(), FALSE));
    const std::string archive = work / "backup.kiv";
    WriteBytes(archive, BuildArchiveBytes({
                            {"bob.txt", ZlibStream("Saved chat with Bob")},
                            {"restore.ini", ZlibStream("[Chats]\r\nFilename0=bob.txt\r\n")},
                        }));
    const struct {
        const char* what;
        int answer;
        DWORD starts;
    } cases[] = {
        {"Esc", EscapeKey, 0},
        {"the close box", CloseBox, 0},
        {"Yes", IDYES, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = watcher.BoxCount();
        const DWORD startedBefore = started.Count();
        watcher.Handle("Please select your backup file:", [&](HWND dialog) { ChooseFileName(dialog, archive); });
        watcher.Answer({IDYES, c.answer});
        PostMessageA(Main(), WM_COMMAND, IDM_RESTOREBACKUP1, 0);
        ASSERT_TRUE(Pump([&] { return watcher.BoxCount() >= before + 2 && GetActiveWindow() == Main(); }, 20000));
        Drain();
        const std::vector<AnsweredBox> shown = watcher.Boxes();
        ASSERT_EQ(shown.size(), before + 2);
        EXPECT_EQ(shown.back().title, "Confirm");
        EXPECT_EQ(shown.back().text, "Your ICQ Backup is successfully restored to " + installation +
                                         ".\n\nDo you want to start ICQ ?");
        EXPECT_EQ(ReadBytes(installation + "\\Chats\\bob.txt"), "Saved chat with Bob");
        EXPECT_EQ(started.Count() - startedBefore, c.starts);
    }
}

// Before it changes anything, a restore shows what it will do, from the same plan as
// kiv restore --dry-run; No, Esc and the close box leave the installation as it was.
TEST_F(StartPage, TheRestoreShowsWhatItWillDoBeforeActing) {
    const std::string archive = work / "backup.kiv";
    WriteBytes(installation + "\\Chats\\same.txt", "the same chat");
    WriteBytes(archive, BuildArchiveBytes({
                            {"alice.txt", ZlibStream("an older chat with Alice")},
                            {"bob.txt", ZlibStream("Saved chat with Bob")},
                            {"same.txt", ZlibStream("the same chat")},
                            {"stray.txt", ZlibStream("named by no entry")},
                            {"restore.ini", ZlibStream("[Chats]\r\nFilename0=alice.txt\r\nFilename1=bob.txt\r\n"
                                                       "Filename2=same.txt\r\n")},
                        }));
    const std::string question =
        "The backup " + archive + " will be restored into your ICQ folder " + installation +
        ":\n\n1 file new, 1 file replaced, 1 file unchanged.\n\nThe files it replaces will be kept in a new folder "
        "\"Replaced by restore ...\" in " + DefaultKeepParent() +
        ", from where Actions > Undo Last Restore puts them back.\n\nThese files of the backup will be left out:\n\n"
        "stray.txt (the restore instructions do not name it)\n\nDo you want to restore it now?";
    const struct {
        const char* what;
        int answer;
    } cases[] = {{"No", IDNO}, {"Esc", EscapeKey}, {"the close box", CloseBox}, {"Yes", IDYES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = watcher.BoxCount();
        watcher.Handle("Please select your backup file:", [&](HWND dialog) { ChooseFileName(dialog, archive); });
        // No to starting ICQ after Yes; the other answers end the command at once.
        if (c.answer == IDYES) watcher.Answer({IDYES, IDNO});
        else watcher.Answer({c.answer});
        PostMessageA(Main(), WM_COMMAND, IDM_RESTOREBACKUP1, 0);
        // Yes restores: the member no entry names is kept aside and said so, then ICQ is offered.
        const std::size_t boxes = c.answer == IDYES ? 3 : 1;
        const bool ended = Pump([&] { return watcher.BoxCount() >= before + boxes && GetActiveWindow() == Main(); }, 20000);
        Drain();
        const std::vector<AnsweredBox> shown = watcher.Boxes();
        for (std::size_t i = before; i < shown.size(); ++i) SCOPED_TRACE(shown[i].title + ": " + shown[i].text);
        ASSERT_TRUE(ended) << shown.size() - before << " boxes: " << shown.back().text;
        ASSERT_EQ(shown.size(), before + boxes);
        EXPECT_EQ(shown[before].title, "Confirm");
        EXPECT_EQ(shown[before].text, question);
        EXPECT_EQ(ReadBytes(installation + "\\Chats\\alice.txt"), c.answer == IDYES ? "an older chat with Alice" : chatBytes);
        EXPECT_EQ(FileExists(installation + "\\Chats\\bob.txt"), c.answer == IDYES);
        if (c.answer != IDYES) {
            EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{}) << "the plan's folder is gone";
        }
        EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    }
    // The copy of the replaced chat is kept in the documents folder: not this test's to leave.
    const std::string kept = ReadUserSetting(LastRestoreKeptSetting);
    ASSERT_NE(kept.find(DefaultKeepParent() + "\\Replaced by restore "), std::string::npos) << kept;
    EXPECT_EQ(ReadBytes(kept + "\\Chats\\alice.txt"), chatBytes);
    std::filesystem::remove_all(kept);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brimvel");
}
