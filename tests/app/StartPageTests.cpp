#include "BrimvelWindow.h"

#include "app/resource.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"

#include <atomic>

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

}  // namespace

// The buttons of the Start page never take the focus: a name typed and followed at once
// by a click on "Start Backup !" is used as typed. Then the archive goes back through
// Actions > Restore Backup.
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
    ASSERT_TRUE(Pump([&] { return GetFocus() == chats; }));
    EXPECT_EQ(TextOf(edit), installation + "\\backup.kiv");

    ASSERT_TRUE(DeleteFileA((installation + "\\Chats\\alice.txt").c_str()));
    watcher.Handle("Please select your backup file:",
                   [&](HWND dialog) { ChooseFileName(dialog, installation + "\\backup"); });
    watcher.Answer({IDNO});
    PostMessageA(Main(), WM_COMMAND, IDM_RESTOREBACKUP1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 2; }, 20000));
    const AnsweredBox restored = watcher.Boxes().back();
    EXPECT_EQ(restored.title, "Confirm");
    EXPECT_EQ(restored.text, "Your ICQ Backup is successfully restored to " + installation +
                                 ".\n\nDo you want to start ICQ ?");
    EXPECT_EQ(ReadBytes(installation + "\\Chats\\alice.txt"), chatBytes);
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    EXPECT_EQ(SendMessageA(GetDlgItem(Main(), IDC_PROGRESSBAR), PBM_GETPOS, 0, 0), 0);
}

// While no messenger directory is chosen the Start page shows but takes no input.
TEST_F(BrimvelWindow, DisabledStartPageTakesNoInput) {
    Start();
    ASSERT_EQ(watcher.BoxCount(), 1u) << "message (1)";
    Show();
    HWND page = Page(IDC_START);
    HWND edit = Control(IDC_START, IDC_OUTPUTFILENAME);
    HWND chats = Control(IDC_START, IDC_CHATS);
    ASSERT_FALSE(IsWindowEnabled(page));

    PressAltKey('s');
    Drain();
    EXPECT_EQ(SelectedPage(), 0) << "Alt+S does not select a disabled page";
    PressAltKey('i');
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 1; })) << "while Alt+I selects an enabled one";

    ClickTab(2);
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 2 && IsWindowVisible(page); })) << "its tab still selects it";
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

    // Choosing the messenger's directory enables the page.
    Form().PointListAt(installation);
    EXPECT_TRUE(IsWindowEnabled(page));
    EXPECT_EQ(ICQDirectory, installation);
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
