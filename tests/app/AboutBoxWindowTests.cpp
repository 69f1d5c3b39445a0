#include "BrimvelWindow.h"

#include "app/AboutBox.h"
#include "app/resource.h"

#include <atomic>
#include <map>
#include <regex>

namespace {

// What the test saw of one showing of the About box.
struct AboutShowing {
    std::map<int, std::string> texts;
    bool closeInSystemMenu = true;
    RECT client{};
    bool closedByOK = false;
    bool done = false;
};

std::function<void(HWND)> ReadAndClose(AboutShowing& showing) {
    return [&showing](HWND box) {
        for (int id : {IDC_PRODUCTNAME, IDC_VERSION, IDC_COMMENTS, IDC_OSINFO, IDC_PROCESSOR, IDC_MEM})
            showing.texts[id] = KeptText(GetDlgItem(box, id));
        showing.closeInSystemMenu = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) != UINT(-1);
        GetClientRect(box, &showing.client);
        ClickOn(GetDlgItem(box, IDC_OKBUTTON));
        showing.closedByOK = WaitFor([box] { return !IsWindowVisible(box); }, 5000);
        // Ends the showing even so, so that a lost click fails the test instead of hanging it.
        if (!showing.closedByOK) PostMessageA(box, WM_CLOSE, 0, 0);
        showing.done = true;
    };
}

}  // namespace

TEST_F(BrimvelWindow, AboutBoxShowsTheSameSystemLinesEveryTime) {
    StartAtInstallation();
    HWND box = application->AboutBox().Handle();
    ASSERT_FALSE(IsWindowVisible(box)) << "created hidden at start-up";

    AboutShowing first;
    AboutShowing second;
    watcher.Handle("About", ReadAndClose(first));
    PostMessageA(Main(), WM_COMMAND, IDM_ABOUT1, 0);
    ASSERT_TRUE(Pump([&] { return first.done && !IsWindowVisible(box); }));
    EXPECT_TRUE(first.closedByOK);
    ASSERT_TRUE(Pump([&] { return IsWindowEnabled(Main()) && GetActiveWindow() == Main(); }));
    watcher.Handle("About", ReadAndClose(second));
    PostMessageA(Main(), WM_COMMAND, IDM_ABOUT1, 0);
    ASSERT_TRUE(Pump([&] { return second.done && !IsWindowVisible(box); }));
    EXPECT_TRUE(second.closedByOK);

    EXPECT_EQ(first.texts[IDC_PRODUCTNAME], "Brimvel");
    EXPECT_EQ(first.texts[IDC_VERSION], "Version 2.30");
    EXPECT_EQ(first.texts[IDC_COMMENTS], "With this utility you can easily backup and restore your ICQ data.");
    EXPECT_TRUE(std::regex_match(first.texts[IDC_OSINFO], std::regex(R"(Windows NT \(Build \d+\.\d+\.\d+ .*\))")))
        << first.texts[IDC_OSINFO];
    // Every x86 processor that runs this build, 32-bit or 64-bit, is a Pentium or higher.
    EXPECT_EQ(first.texts[IDC_PROCESSOR], "Running on a Pentium processor or higher");
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(first.texts[IDC_MEM], "Total Physical Memory: " + std::to_string(memory.ullTotalPhys / 1024) + " KB");
    EXPECT_EQ(second.texts, first.texts);
    EXPECT_TRUE(first.closeInSystemMenu) << "its close box closes the box";
    EXPECT_EQ(first.client.right, 277);
    EXPECT_EQ(first.client.bottom, 298);
}

TEST_F(BrimvelWindow, AboutBoxClosesWithEnterAndEscapeButNotSpace) {
    StartAtInstallation();
    HWND box = application->AboutBox().Handle();
    struct Case {
        const char* name;
        WORD key;
        bool closes;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, true},
        {"Esc", VK_ESCAPE, true},
        {"Space", VK_SPACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> closed{false};
        std::atomic<bool> done{false};
        watcher.Handle("About", [&](HWND shown) {
            WaitFor([shown] { return GetForegroundWindow() == shown; }, 5000);
            PressKey(c.key);
            closed = WaitFor([shown] { return !IsWindowVisible(shown); }, c.closes ? 5000 : 1000);
            // A key that does not close the box leaves it to OK.
            if (!closed) ClickOn(GetDlgItem(shown, IDC_OKBUTTON));
            done = true;
        });
        PostMessageA(Main(), WM_COMMAND, IDM_ABOUT1, 0);
        ASSERT_TRUE(Pump([&] { return done && !IsWindowVisible(box); }));
        EXPECT_EQ(closed, c.closes);
        ASSERT_TRUE(Pump([&] { return IsWindowEnabled(Main()) && GetActiveWindow() == Main(); }));
    }
}

// The close box, the system menu's Close and Alt+F4 close the box as OK does.
TEST_F(BrimvelWindow, AboutBoxClosesWithItsCloseBox) {
    StartAtInstallation();
    HWND box = application->AboutBox().Handle();
    const struct {
        const char* name;
        std::function<void(HWND)> close;
    } cases[] = {
        {"a click on the close box", [](HWND shown) { EXPECT_TRUE(ClickCloseBox(shown)) << "no close box"; }},
        {"the system menu's Close", [](HWND shown) { PostMessageA(shown, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND) { PressKeyWithAlt(VK_F4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> closed{false};
        std::atomic<bool> done{false};
        watcher.Handle("About", [&](HWND shown) {
            WaitFor([shown] { return GetForegroundWindow() == shown; }, 5000);
            c.close(shown);
            closed = WaitFor([shown] { return !IsWindowVisible(shown); }, 5000);
            // Ends the showing even so, so that a way that does not close the box fails
            // the test instead of hanging it.
            if (!closed) ClickOn(GetDlgItem(shown, IDC_OKBUTTON));
            done = true;
        });
        PostMessageA(Main(), WM_COMMAND, IDM_ABOUT1, 0);
        ASSERT_TRUE(Pump([&] { return done && !IsWindowVisible(box); }));
        EXPECT_TRUE(closed);
        ASSERT_TRUE(Pump([&] { return IsWindowEnabled(Main()) && GetActiveWindow() == Main(); }));
    }
}
