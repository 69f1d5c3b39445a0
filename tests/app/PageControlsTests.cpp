// The controls of the Welcome and ICQ Directory pages, and the menu commands that need
// no archive, driven through the real window.
#include "BrimvelWindow.h"

#include "app/Settings.h"
#include "app/resource.h"
#include "messenger/Globals.h"

#include <commctrl.h>

namespace {

// The screen point in the middle of a list entry.
POINT EntryPoint(HWND list, int index) {
    RECT entry;
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&entry));
    POINT point{entry.left + 40, (entry.top + entry.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
}

int EntryIndex(HWND list, const std::string& name) {
    return static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name.c_str())));
}

}  // namespace

TEST_F(BrimvelWindow, LinkArrowAndLabelShareTheirHandlerAndShowAHand) {
    StartAtInstallation();
    HWND label = Control(IDC_WELCOMETAB, IDC_REPORT);
    HWND arrow = Control(IDC_WELCOMETAB, IDC_PIJL1);

    ClickOn(label);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 1; }));
    ClickOn(arrow);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 2; }));
    for (const AnsweredBox& box : watcher.Boxes()) {
        EXPECT_EQ(box.title, "Information");
        EXPECT_EQ(box.text, ReportBugText);
    }
    EXPECT_NE(ReportBugText.find(SupportMailAddress), std::string::npos);

    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    RECT logo;
    GetWindowRect(Control(IDC_WELCOMETAB, IDC_D), &logo);
    for (HWND link : {label, arrow, Control(IDC_WELCOMETAB, IDC_VISIT), Control(IDC_WELCOMETAB, IDC_HELPLINK)}) {
        RECT place;
        GetWindowRect(link, &place);
        SetCursorPos(place.left + 3, (place.top + place.bottom) / 2);
        EXPECT_TRUE(Pump([&] { return GetCursor() == hand; })) << "over link " << GetDlgCtrlID(link);
        SetCursorPos((logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2);
        EXPECT_TRUE(Pump([&] { return GetCursor() != hand; }));
    }
}

// The links of the Welcome page follow the tabs in the keyboard's order; Enter or Space on
// one does what a click does.
TEST_F(BrimvelWindow, WelcomeLinksAreReachedByTabAndPressedByEnterOrSpace) {
    StartAtInstallation();
    HWND tabs = GetDlgItem(Main(), IDC_PAGECONTROL);
    HWND report = Control(IDC_WELCOMETAB, IDC_REPORT);
    ASSERT_TRUE(Pump([&] { return GetFocus() == tabs; }));
    for (int id : {IDC_REPORT, IDC_VISIT, IDC_HELPLINK}) {
        PressKey(VK_TAB);
        ASSERT_TRUE(Pump([&] { return GetFocus() == Control(IDC_WELCOMETAB, id); })) << "next: " << id;
    }
    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == tabs; }));
    EXPECT_EQ(watcher.BoxCount(), 0u) << "passing a link follows none";

    PressKey(VK_TAB);
    ASSERT_TRUE(Pump([&] { return GetFocus() == report; }));
    for (const WORD key : {VK_RETURN, VK_SPACE}) {
        const std::size_t before = watcher.BoxCount();
        PressKey(key);
        ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == before + 1 && GetActiveWindow() == Main(); })) << key;
        EXPECT_EQ(watcher.Boxes().back().text, ReportBugText) << key;
        EXPECT_EQ(GetFocus(), report) << key;
    }
}

// A flat button or a link with the keyboard focus shows it, and looks as before once the
// focus has gone.
TEST_F(BrimvelWindow, FocusedButtonsAndLinksShowAFocusRectangle) {
    StartAtInstallation();
    HWND tabs = GetDlgItem(Main(), IDC_PAGECONTROL);
    const struct {
        int tab;
        int page;
        int control;
    } cases[] = {
        {0, IDC_WELCOMETAB, IDC_REPORT},
        {0, IDC_WELCOMETAB, IDC_HELPLINK},
        {2, IDC_START, IDC_BROWSE},
        {2, IDC_START, IDC_STARTBUTTON},
    };
    // The pointer rests away from the controls, whose look it would change.
    SetCursorPos(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        HWND control = Control(c.page, c.control);
        ClickTab(c.tab);
        ASSERT_TRUE(Pump([&] { return SelectedPage() == c.tab && IsWindowVisible(control); }));
        SetCursorPos(0, 0);
        const auto shownAfter = [&](HWND focus) {
            SetFocus(focus);
            Drain();
            UpdateWindow(control);
            return ShownPixels(control);
        };
        const std::vector<DWORD> unfocused = shownAfter(tabs);
        EXPECT_NE(shownAfter(control), unfocused);
        EXPECT_EQ(shownAfter(tabs), unfocused);
    }
}

// A single click only selects; a double click or Enter opens the entry; every move runs
// the directory check and makes the directory current; the drive box moves the list too.
TEST_F(BrimvelWindow, DirectoryListMovesOnlyWhenAnEntryIsOpened) {
    registry.SetText("ICQPath", elsewhere);
    Start();
    Show();
    ClickTab(1);
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 1; }));
    HWND list = Control(IDC_ICQDIR, IDC_ICQDIRLIST);
    HWND found = Control(IDC_ICQDIR, IDC_DIRFOUND);
    ASSERT_EQ(Form().ListDirectory(), elsewhere);

    // Up to the work folder: the entry of its own name on the path.
    const std::string workName = work.Path().substr(work.Path().rfind('\\') + 1);
    const POINT workEntry = EntryPoint(list, EntryIndex(list, workName));
    ClickAt(workEntry);
    ClickAt(workEntry);
    ASSERT_TRUE(Pump([&] { return Form().ListDirectory() == work.Path(); }));
    EXPECT_EQ(CurrentDirectory(), work.Path());
    EXPECT_EQ(TextOf(found), "** No ICQ Directory Found **");

    const int icqEntry = EntryIndex(list, "ICQ");
    ASSERT_GE(icqEntry, 0);
    SendMessageA(list, LB_SETTOPINDEX, icqEntry, 0);  // scrolled into view, as the user would
    ClickAt(EntryPoint(list, icqEntry));
    ASSERT_TRUE(Pump([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == icqEntry; }));
    EXPECT_EQ(Form().ListDirectory(), work.Path()) << "a single click only selects";
    EXPECT_FALSE(IsWindowEnabled(Page(IDC_START)));

    PressKey(VK_RETURN);
    ASSERT_TRUE(Pump([&] { return Form().ListDirectory() == installation; }));
    EXPECT_EQ(TextOf(found), "** ICQ Directory Found **");
    EXPECT_EQ(ICQDirectory, installation);
    EXPECT_TRUE(IsWindowEnabled(Page(IDC_START)));
    EXPECT_EQ(CurrentDirectory(), installation);
    EXPECT_EQ(watcher.BoxCount(), 0u) << "the check shows no message";

    // The next drive in the drive box: the list follows to that drive's directory.
    HWND drives = Control(IDC_ICQDIR, IDC_ICQDIRDRIVE);
    ASSERT_GT(SendMessageA(drives, CB_GETCOUNT, 0, 0), 1);
    ClickOn(drives);
    ASSERT_TRUE(Pump([&] { return SendMessageA(drives, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(Pump([&] { return toupper(Form().ListDirectory()[0]) != toupper(installation[0]); }));
    const std::string drive = Form().ListDirectory().substr(0, 2);
    EXPECT_EQ(CurrentDirectory().substr(0, 2), drive);
    const std::string driveShown{static_cast<char>(tolower(drive[0])), ':'};
    EXPECT_EQ(TextOf(drives).substr(0, 2), driveShown);
    EXPECT_EQ(ICQDirectory, "");
    EXPECT_FALSE(IsWindowEnabled(Page(IDC_START)));
}

TEST_F(BrimvelWindow, BrowseGivesTheChosenNameItsExtension) {
    StartAtInstallation();
    ClickTab(2);
    ASSERT_TRUE(Pump([&] { return SelectedPage() == 2; }));
    HWND edit = Control(IDC_START, IDC_OUTPUTFILENAME);
    ClickOn(edit);
    ASSERT_TRUE(Pump([&] { return GetFocus() == edit; }));

    const std::string chosen = work / "weekly.backup";
    watcher.Handle("Please enter an output filename:", [&](HWND dialog) { ChooseFileName(dialog, chosen); });
    ClickOn(Control(IDC_START, IDC_BROWSE));
    ASSERT_TRUE(Pump([&] { return TextOf(edit) == work / "weekly.kiv"; }));
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == Main(); }));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(watcher.BoxCount(), 0u);
}

TEST_F(BrimvelWindow, ExitClosesTheWindowWithoutAsking) {
    StartAtInstallation();
    HWND window = Main();
    PostMessageA(window, WM_COMMAND, IDM_EXIT1, 0);
    ASSERT_TRUE(Pump([&] { return !IsWindow(window); }));
    EXPECT_EQ(watcher.BoxCount(), 0u);
}

TEST_F(BrimvelWindow, EmblemAndBannerCarryTheirHints) {
    StartAtInstallation();
    EXPECT_EQ(HintOf(Main(), Control(IDC_ICQDIR, IDC_IMAGE1)),
              "Download the latest version of ICQ at " + MessengerVendorAddress);
    EXPECT_EQ(HintOf(Main(), Control(IDC_START, IDC_AD)), "Your ad here?");
}
