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

namespace {

// The size a control's text takes in the control's own font, wrapped at the given width.
SIZE TextSize(HWND control, int width, bool wrap) {
    const std::string text = TextOf(control);
    HDC dc = GetDC(control);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// A label's text fits its rectangle, wrapped as the label wraps it; a check box's caption
// fits beside its box.
void ExpectTextFits(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    char kind[32];
    GetClassNameA(control, kind, sizeof kind);
    const bool checkBox = std::string(kind) == "Button";
    // The box and the space before the caption, in the system's measure.
    const int room = client.right - (checkBox ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
    const SIZE text = TextSize(control, room, !checkBox);
    EXPECT_LE(text.cx, room) << TextOf(control);
    EXPECT_LE(text.cy, client.bottom) << TextOf(control);
}

}  // namespace

// Nothing is clipped: the About box's lines, however long the system's texts, and the
// Start page's check boxes, greyed or not, show their whole text in the window's font.
TEST_F(BrimvelWindow, EveryTextFitsItsControl) {
    StartAtInstallation();
    HWND box = application->AboutBox().Handle();
    for (int id : {IDC_PRODUCTNAME, IDC_VERSION, IDC_NOTICE, IDC_COMMENTS, IDC_OSINFO, IDC_PROCESSOR, IDC_MEM}) {
        SCOPED_TRACE(id);
        ExpectTextFits(GetDlgItem(box, id));
    }
    // The longest lines a system gives, laid out as the box lays out its own.
    application->AboutBox().ShowSystemLines("Windows NT (Build 6.1.7601 Service Pack 1, v.7601 with a long service pack name)",
                                            "Running on a Pentium processor or higher",
                                            "Total Physical Memory: 4294967.295 KB");
    for (int id : {IDC_OSINFO, IDC_PROCESSOR, IDC_MEM}) {
        SCOPED_TRACE(id);
        ExpectTextFits(GetDlgItem(box, id));
    }
    for (int id : {IDC_CHATS, IDC_CONTACTLISTS, IDC_BOOKMARKS}) {
        SCOPED_TRACE(id);
        ExpectTextFits(Control(IDC_START, id));
    }
}
