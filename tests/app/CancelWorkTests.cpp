#include "BrimvelWindow.h"

#include "app/resource.h"

#include <functional>
#include <regex>
#include <thread>

namespace {

// Enough chats that a backup of them runs a good while: incompressible, so that each
// takes its time to compress.
constexpr int ManyChats = 600;

// The program at the fixture installation with many chats and an older backup, its
// Start page filled in for a backup of the chats over that backup.
class BusyBackup : public BrimvelWindow {
protected:
    void SetUp() override {
        for (int i = 0; i < ManyChats; ++i)
            WriteBytes(installation + "\\Chats\\chat" + std::to_string(i) + ".txt", MakeBytes(64 * 1024, i, false));
        WriteBytes(old, oldBytes);
        StartAtInstallation();
        ClickTab(2);
        ASSERT_TRUE(Pump([&] { return SelectedPage() == 2 && IsWindowVisible(Page(IDC_START)); }));
        Form().SetOutputFilename(old);
        HWND chats = Control(IDC_START, IDC_CHATS);
        ClickOn(chats);
        ASSERT_TRUE(Pump([&] { return SendMessageA(chats, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    }

    // Starts the backup; on a thread of the test's own, once the Cancel button shows and
    // the count of files runs, reads the count and does what the user does. Then handles
    // the window's messages until `ended`.
    bool RunWhileBusy(const std::function<void()>& act, const std::function<bool()>& ended) {
        HWND cancel = CancelButton(), count = FileCount();
        std::thread user([&] {
            if (!WaitFor([&] { return IsWindowVisible(cancel) && KeptText(count).rfind("Reading ", 0) == 0; }, 30000)) return;
            countSeen = KeptText(count);
            act();
        });
        ClickOn(Control(IDC_START, IDC_STARTBUTTON));
        const bool done = Pump(ended, 120000);
        user.join();
        return done;
    }

    HWND CancelButton() { return GetDlgItem(Main(), IDC_CANCELWORK); }
    HWND FileCount() { return GetDlgItem(Main(), IDC_FILECOUNT); }
    bool Idle() { return GetActiveWindow() == Main() && !IsWindowVisible(CancelButton()); }
    std::string CancelledText() const {
        return "The backup was cancelled; no backup was written.\n\nYour previous backup " + old + " was kept as it was.";
    }
    // Nothing of the backup's own stays: no new file beside the old one, nothing in the
    // temporary folder.
    void ExpectNothingLeft() {
        EXPECT_EQ(FolderEntries(installation), (std::vector<std::string>{"Chats", "ICQ.exe", "old.kiv"}));
        EXPECT_EQ(FolderEntries(work.Temp()), std::vector<std::string>{});
    }

    const std::string old = installation + "\\old.kiv";
    const std::string oldBytes = "a good older backup";
    // The count of files the user saw when acting.
    std::string countSeen;
};

// The phase and its count: the many chats, the fixture's own and the restore instructions.
const std::regex CountOfChats("Reading [0-9,]+ of " + std::to_string(ManyChats + 2) + " files");

}  // namespace

// Esc and a click on Cancel, while the backup runs, stop it at the next file: the older
// backup stays as it was, nothing of the new one stays, and one message says so.
TEST_F(BusyBackup, EscAndTheCancelButtonStopTheBackupAndKeepTheOldOne) {
    EXPECT_FALSE(IsWindowVisible(CancelButton())) << "no Cancel while nothing runs";
    EXPECT_FALSE(IsWindowVisible(FileCount()));
    const struct {
        const char* what;
        std::function<void()> act;
    } ways[] = {
        {"Esc", [] { PressKey(VK_ESCAPE); }},
        {"the Cancel button", [this] { ClickOn(CancelButton()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        const std::size_t before = watcher.BoxCount();
        watcher.Answer({IDYES});
        ASSERT_TRUE(RunWhileBusy(way.act, [&] { return watcher.BoxCount() == before + 2 && Idle(); }));
        EXPECT_TRUE(std::regex_match(countSeen, CountOfChats)) << countSeen;
        const std::vector<AnsweredBox> shown = watcher.Boxes();
        EXPECT_EQ(shown[before].text, "The output filename already exists.\nDo you want to replace it?");
        EXPECT_EQ(shown.back().title, "Warning");
        EXPECT_EQ(shown.back().text, CancelledText());
        EXPECT_EQ(ReadBytes(old), oldBytes);
        ExpectNothingLeft();
        EXPECT_FALSE(IsWindowVisible(FileCount()));
        EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    }
}

// The close box asks first while the backup runs. No (the first time) lets it go on to
// its end; Yes stops it as Cancel does, and once it has said so the window closes.
TEST_F(BusyBackup, TheCloseBoxAsksFirstAndYesStopsTheBackupAndClosesTheWindow) {
    POINT closeBox;
    ASSERT_TRUE(CloseBoxPoint(Main(), closeBox));
    const std::string question = "Do you want to stop the backup and close Brimvel?";

    watcher.Answer({IDYES, IDNO});
    ASSERT_TRUE(RunWhileBusy([&] { ClickAt(closeBox); }, [&] { return watcher.BoxCount() == 3 && Idle(); }));
    std::vector<AnsweredBox> shown = watcher.Boxes();
    EXPECT_EQ(shown[1].title, "Confirm");
    EXPECT_EQ(shown[1].text, question);
    EXPECT_EQ(shown[2].title, "Information") << shown[2].text;
    EXPECT_TRUE(IsWindowVisible(Main())) << "No keeps the window";
    const std::string replaced = ReadBytes(old);
    ASSERT_EQ(replaced.rfind("KIV", 0), 0u) << "the backup went on to replace the older one";

    watcher.Answer({IDYES, IDYES});
    HWND main = Main();
    ASSERT_TRUE(RunWhileBusy([&] { ClickAt(closeBox); }, [&] { return watcher.BoxCount() == 6 && !IsWindow(main); }));
    shown = watcher.Boxes();
    EXPECT_EQ(shown[4].text, question);
    EXPECT_EQ(shown[5].title, "Warning");
    EXPECT_EQ(shown[5].text, CancelledText());
    EXPECT_TRUE(std::regex_match(countSeen, CountOfChats)) << countSeen;
    EXPECT_EQ(ReadBytes(old), replaced);
    ExpectNothingLeft();
}
