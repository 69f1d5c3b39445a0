/*
 * Implements the fixture. The constructor builds the installation with ICQ.exe and one saved chat
 * beside an empty Elsewhere folder. Start clears the globals, then creates and starts the
 * Application, and Show brings its main window to the front. TearDown destroys the application
 * first, then empties the thread's queue and fails the test if the watcher met any box it was not
 * told to expect.
 */
#include "BrimvelWindow.h"

#include "app/resource.h"
#include "messenger/Globals.h"

#include <commctrl.h>

BrimvelWindow::BrimvelWindow() : installation(work / "ICQ"), elsewhere(work / "Elsewhere") {
    CreateDirectoryA(installation.c_str(), nullptr);
    CreateDirectoryA((installation + "\\Chats").c_str(), nullptr);
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    WriteBytes(installation + "\\ICQ.exe", "MZ stand-in");
    WriteBytes(installation + "\\Chats\\alice.txt", chatBytes);
}

void BrimvelWindow::TearDown() {
    application.reset();
    // A main window the test closed posted its quit message; a later modal loop must not
    // see it.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(watcher.Unexpected(), std::vector<std::string>{}) << "questions the test did not expect";
}

void BrimvelWindow::Start() {
    // The globals' values at program start; an earlier test in this process changed them.
    ICQDirectory.clear();
    TempDirectory.clear();
    BaseCaption.clear();
    application = std::make_unique<Application>(GetModuleHandleA(nullptr));
    application->Start();
}

void BrimvelWindow::Show() {
    application->ShowMainForm();
    SetForegroundWindow(Main());
    ASSERT_TRUE(Pump([&] { return GetForegroundWindow() == Main() && GetActiveWindow() == Main(); }));
}

void BrimvelWindow::StartAtInstallation() {
    registry.SetText("ICQPath", installation);
    Start();
    Show();
}

int BrimvelWindow::SelectedPage() {
    // TCM_GETCURSEL gives the zero-based index of the selected tab, or -1 when none is selected.
    return static_cast<int>(SendMessageA(GetDlgItem(Main(), IDC_PAGECONTROL), TCM_GETCURSEL, 0, 0));
}

std::string BrimvelWindow::CurrentDirectory() {
    char directory[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, directory);
    return directory;
}

void BrimvelWindow::ClickTab(int index) {
    HWND tabs = GetDlgItem(Main(), IDC_PAGECONTROL);
    RECT tab;
    SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&tab));
    // The tab rectangle is in the tab control's client coordinates, so its centre is turned into
    // screen coordinates before the click.
    POINT centre{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ClientToScreen(tabs, &centre);
    ClickAt(centre);
}
