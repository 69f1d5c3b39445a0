#include "BrimvelWindow.h"

#include "app/AboutBox.h"
#include "app/AboutTexts.h"
#include "app/resource.h"

#include <map>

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
    EXPECT_EQ(first.texts[IDC_OSINFO], OSInfoText(SystemVersion()));
    EXPECT_EQ(first.texts[IDC_PROCESSOR], ProcessorText(SystemProcessorType()));
    EXPECT_EQ(first.texts[IDC_MEM], MemoryText(TotalPhysicalMemory()));
    EXPECT_EQ(second.texts, first.texts);
    EXPECT_FALSE(first.closeInSystemMenu) << "the title bar cannot close the box";
    EXPECT_EQ(first.client.right, 277);
    EXPECT_EQ(first.client.bottom, 298);
}
