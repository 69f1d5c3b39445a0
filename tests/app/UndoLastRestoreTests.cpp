#include "BrimvelWindow.h"

#include "app/resource.h"
#include "platform/UserSettings.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The program's settings key of the test prefix, removed before and after.
struct SettingsKey {
    SettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brimvel"); }
    ~SettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brimvel"); }
};

bool UndoEnabled(HWND main) {
    HMENU actions = GetSubMenu(GetMenu(main), 1);
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(actions), MAKELPARAM(1, FALSE));
    return (GetMenuState(actions, IDM_UNDOLASTRESTORE1, MF_BYCOMMAND) & MF_GRAYED) == 0;
}

}  // namespace

// Undo Last Restore is there once a restore kept files; closing its question changes
// nothing, Yes puts the replaced chat back, keeping the chat as it was beside (a journal
// of an older release does not tell what the restore placed, so the chat counts as
// changed since). An undone restore is not undone again: the item is greyed.
TEST_F(BrimvelWindow, UndoLastRestorePutsBackWhatTheLastRestoreReplaced) {
    const SettingsKey settings;
    StartAtInstallation();
    EXPECT_FALSE(UndoEnabled(Main())) << "no restore kept anything yet";

    const std::string kept = work / "kept\\Replaced by restore 2026-12-17 10.00.00";
    fs::create_directories(kept + "\\Chats");
    WriteBytes(kept + "\\Chats\\alice.txt", "the chat before the restore");
    WriteBytes(kept + "\\restore journal.txt", "archive=" + work / "backup.kiv" + "\r\ninstallation=" + installation +
                                                   "\r\nreplaced=Chats\\alice.txt\r\nstate=complete\r\n");
    ASSERT_TRUE(WriteUserSetting(LastRestoreKeptSetting, kept));
    EXPECT_TRUE(UndoEnabled(Main()));

    watcher.Answer({EscapeKey});
    PostMessageA(Main(), WM_COMMAND, IDM_UNDOLASTRESTORE1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 1; }));
    EXPECT_EQ(watcher.Boxes().back().title, "Confirm");
    EXPECT_EQ(ReadBytes(installation + "\\Chats\\alice.txt"), chatBytes) << "a closed question undoes nothing";

    watcher.Answer({IDYES});
    PostMessageA(Main(), WM_COMMAND, IDM_UNDOLASTRESTORE1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 3; }));
    EXPECT_EQ(watcher.Boxes().back().text.rfind("The files the last restore replaced were put back.\n\nThe files "
                                                "changed since the restore were kept in " + work / "kept\\Replaced by undo ",
                                                0),
              0u) << watcher.Boxes().back().text;
    EXPECT_EQ(ReadBytes(installation + "\\Chats\\alice.txt"), "the chat before the restore");
    EXPECT_FALSE(UndoEnabled(Main())) << "undone once";
    EXPECT_TRUE(watcher.Unexpected().empty());
}

namespace {

// The open question box of the thread's process titled so, once it shows.
HWND WaitForBox(const char* title) {
    HWND box = nullptr;
    WaitFor([&] {
        box = FindWindowA("#32770", title);
        return box && IsWindowVisible(box);
    });
    return box;
}

}  // namespace

// Actions > Kept Files... lists the folders of kept files with date, size and state; a
// folder is removed only on Yes: Esc and Enter (No is the default) keep it.
TEST_F(BrimvelWindow, KeptFilesListsTheFoldersAndRemovesOneOnlyOnYes) {
    const SettingsKey settings;
    StartAtInstallation();
    const std::string kept = work / "kept\\Replaced by restore 2026-12-17 10.00.00";
    fs::create_directories(kept + "\\Chats");
    WriteBytes(kept + "\\Chats\\alice.txt", std::string(3000, 'a'));
    WriteBytes(kept + "\\restore journal.txt", "archive=" + work / "backup.kiv" + "\r\ninstallation=" + installation +
                                                   "\r\nreplaced=Chats\\alice.txt\r\nstate=complete\r\n");
    ASSERT_TRUE(WriteUserSetting(LastRestoreKeptSetting, kept));

    std::string line, question;
    std::vector<bool> keptAfter;
    bool closed = false;
    watcher.Handle("Kept Files", [&](HWND dialog) {
        HWND path = GetDlgItem(dialog, IDC_KEPTPATH);
        WaitFor([&] { return IsWindowVisible(dialog); });
        SetForegroundWindow(dialog);
        WaitFor([&] { return GetForegroundWindow() == dialog; });
        line = "shown at: " + KeptText(path);
        // Down the list to this test's folder; others may lie in the documents folder.
        for (int i = 0; i < 50 && KeptText(path) != kept; ++i) {
            PressKey(VK_DOWN);
            WaitFor([&] { return KeptText(path) == kept; }, 300);
        }
        HWND list = GetDlgItem(dialog, IDC_KEPTLIST);
        char text[512] = "";
        if (KeptText(path) == kept) {
            SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
            line = text;
        }
        for (WORD answer : {WORD(VK_ESCAPE), WORD(VK_RETURN), WORD('Y')}) {
            PressKeyWithAlt('R');
            HWND box = WaitForBox("Confirm");
            if (!box) {
                question = "no question; Remove enabled: " + std::to_string(IsWindowEnabled(GetDlgItem(dialog, IDC_KEPTREMOVE))) +
                           ", focus on the list: " + std::to_string(GetFocus() == list) + ", foreground: " +
                           std::to_string(GetForegroundWindow() == dialog);
                break;
            }
            question = KeptText(GetDlgItem(box, 0xFFFF));
            PressKey(answer);
            WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
            WaitFor([&] { return fs::exists(kept) == (answer != 'Y'); }, 3000);
            keptAfter.push_back(fs::exists(kept));
        }
        PressKey(VK_ESCAPE);
        closed = WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000);
        if (!closed) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    PostMessageA(Main(), WM_COMMAND, IDM_KEPTFILES1, 0);
    EXPECT_TRUE(Pump([&] { return closed; }, 30000)) << line << " / " << question << " / " << keptAfter.size();
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == Main(); }));
    EXPECT_EQ(line, "Replaced by restore 2026-12-17 10.00.00\t4 KB\tcomplete");
    EXPECT_EQ(question.rfind("Do you want to remove " + kept + " with the 4 KB of files it keeps?", 0), 0u) << question;
    EXPECT_EQ(keptAfter, (std::vector<bool>{true, true, false})) << "Esc and Enter keep it, Y removes it";
    EXPECT_TRUE(closed) << "Esc closes the list";
}
