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
