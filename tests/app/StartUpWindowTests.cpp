// The states the main window starts in, one row per situation of the registry and the
// working directory.
#include "BrimvelWindow.h"

#include "app/AboutBox.h"
#include "app/DirectoryLocation.h"
#include "app/ExceptionDisplay.h"
#include "app/Settings.h"
#include "app/resource.h"
#include "messenger/Globals.h"

#include <commctrl.h>

namespace {

// Each value names a directory that Expected turns into a path, using the fixture's installation
// and elsewhere folders and the directory the test started in.
enum class Directory { None, StartedIn, Installation, Elsewhere, Missing };

// One start-up situation: prepare sets the registry, and sometimes the current directory, before
// Start runs; the other fields are what the window must show afterwards.
struct StartUpCase {
    const char* name;
    void (*prepare)(MessengerRegistry& registry, const std::string& installation, const std::string& elsewhere);
    // When this is null, no message may appear; otherwise exactly one box titled "Error" with this
    // exact text is expected.
    const char* boxText;  // the message shown at start-up, or null
    Directory icqDirectory;
    bool startEnabled;
    const char* dirFound;
    Directory listDirectory;
};

// GoogleTest calls this to print a parameter, so a failing row is reported by its name alone
// rather than as raw bytes.
void PrintTo(const StartUpCase& c, std::ostream* out) { *out << c.name; }

// This changes the current directory of the whole process, which is the directory the test reads
// back as StartedIn.
void StartInInstallation(const std::string& installation) { SetCurrentDirectoryA(installation.c_str()); }

// A missing key gives message (1), while an empty path or a path to nothing gives (2). When the
// registry path is the directory the list already shows, the directory is still taken and Start is
// enabled, but the found line keeps its "No" text; the same path with a trailing backslash does
// show "Found".
const StartUpCase Cases[] = {
    {"NoMessengerKey", [](MessengerRegistry&, const std::string&, const std::string&) {},
     "Unable to find your ICQ directory automatically ! (1)\r\n\r\nPlease select your ICQ directory manually.",
     Directory::None, false, "** No ICQ Directory Found **", Directory::StartedIn},
    {"EmptyPath", [](MessengerRegistry& r, const std::string&, const std::string&) { r.SetText("ICQPath", ""); },
     "Unable to find your ICQ directory automatically ! (2)\r\n\r\nPlease select your ICQ directory manually.",
     Directory::None, false, "** No ICQ Directory Found **", Directory::StartedIn},
    {"PathNamingNothing",
     [](MessengerRegistry& r, const std::string& i, const std::string&) { r.SetText("ICQPath", i + "\\Missing"); },
     "Unable to find your ICQ directory automatically ! (2)\r\n\r\nPlease select your ICQ directory manually.",
     Directory::Missing, false, "** No ICQ Directory Found **", Directory::StartedIn},
    {"PathTheListShowsAlready",
     [](MessengerRegistry& r, const std::string& i, const std::string&) {
         StartInInstallation(i);
         r.SetText("ICQPath", i);
     },
     nullptr, Directory::Installation, true, "** No ICQ Directory Found **", Directory::Installation},
    {"PathWithTrailingBackslash",
     [](MessengerRegistry& r, const std::string& i, const std::string&) {
         StartInInstallation(i);
         r.SetText("ICQPath", i + "\\");
     },
     nullptr, Directory::Installation, true, "** ICQ Directory Found **", Directory::Installation},
    {"MessengerDirectory",
     [](MessengerRegistry& r, const std::string& i, const std::string&) { r.SetText("ICQPath", i); }, nullptr,
     Directory::Installation, true, "** ICQ Directory Found **", Directory::Installation},
    {"DirectoryWithoutTheMessenger",
     [](MessengerRegistry& r, const std::string&, const std::string& e) { r.SetText("ICQPath", e); }, nullptr,
     Directory::None, false, "** No ICQ Directory Found **", Directory::Elsewhere},
};

// Joins the window fixture with GoogleTest's parameter interface, so the single TEST_P below runs
// once for each row of Cases.
class StartUpWindow : public BrimvelWindow, public ::testing::WithParamInterface<StartUpCase> {
protected:
    // Missing builds installation + "\Missing", the same path that PathNamingNothing writes. The
    // "?" after the switch is reached only for a value outside the enum, and it matches no real
    // path.
    std::string Expected(Directory directory, const std::string& startedIn) const {
        switch (directory) {
        case Directory::None: return "";
        case Directory::StartedIn: return startedIn;
        case Directory::Installation: return installation;
        case Directory::Elsewhere: return elsewhere;
        case Directory::Missing: return installation + "\\Missing";
        }
        return "?";
    }
};

}  // namespace

TEST_P(StartUpWindow, EndsInTheStateOfItsSituation) {
    const StartUpCase& c = GetParam();
    c.prepare(registry, installation, elsewhere);
    // This is read after prepare, so a row that moved into the installation has that as its
    // StartedIn directory.
    const std::string startedIn = CurrentDirectory();
    Start();

    const std::vector<AnsweredBox> boxes = watcher.Boxes();
    if (c.boxText) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Error");
        EXPECT_EQ(boxes[0].text, c.boxText);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(ICQDirectory, Expected(c.icqDirectory, startedIn));
    // IsWindowEnabled returns a BOOL, which is compared as a bool here.
    EXPECT_EQ(IsWindowEnabled(Page(IDC_START)) != 0, c.startEnabled);
    // The style bit is read directly because the window has not been shown yet, and
    // IsWindowVisible would then report every child as hidden.
    const LONG lineStyle = GetWindowLongA(Control(IDC_START, IDC_CHOOSEDIRECTORYFIRST), GWL_STYLE);
    EXPECT_EQ((lineStyle & WS_VISIBLE) != 0, !c.startEnabled) << "a greyed page says what to do";
    EXPECT_EQ(TextOf(Control(IDC_ICQDIR, IDC_DIRFOUND)), c.dirFound);
    EXPECT_EQ(Form().ListDirectory(), Expected(c.listDirectory, startedIn));
    // Start-up moves the process into the directory the list shows, so both must be the same path.
    EXPECT_EQ(CurrentDirectory(), Expected(c.listDirectory, startedIn)) << "the list's directory is the current one";
    // An emptied header means FormCreate ran through to the welcome animation; compare with the
    // skipped case further down.
    EXPECT_EQ(TextOf(Control(IDC_WELCOMETAB, IDC_HEADER)), "") << "start-up went on to the welcome animation";
    EXPECT_EQ(BaseCaption, "Brimvel 2.30");
    EXPECT_EQ(TempDirectory, work.Temp());
}

// The name generator uses each row's name, so every situation appears as its own test.
INSTANTIATE_TEST_SUITE_P(Situations, StartUpWindow, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.name; });

TEST_F(BrimvelWindow, PathOfAnotherTypeEndsFormCreateAtTheLookUp) {
    // These four bytes are the DWORD 1 in little-endian order, so the value exists but is not
    // text.
    registry.SetValue("ICQPath", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    Start();
    const std::vector<AnsweredBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // This box carries the program's caption as its title, not "Error".
    EXPECT_EQ(boxes[0].title, "Brimvel 2.30");
    EXPECT_EQ(boxes[0].text, "Invalid data type for 'ICQPath'") << "no full stop after a quote";
    EXPECT_EQ(ICQDirectory, "");
    EXPECT_TRUE(IsWindowEnabled(Page(IDC_START)));
    EXPECT_EQ(TextOf(Control(IDC_ICQDIR, IDC_DIRFOUND)), "** No ICQ Directory Found **");
    // The rest of FormCreate was skipped: the welcome line keeps its design text and
    // the animation never starts.
    EXPECT_EQ(TextOf(Control(IDC_WELCOMETAB, IDC_HEADER)), WelcomeText);
    // A step of 1 together with the design text shows the animation never advanced.
    EXPECT_EQ(Form().HeaderStep(), 1);
    // KillTimer fails when no timer with this id exists, which shows the header timer was never
    // set.
    EXPECT_FALSE(KillTimer(Main(), HeaderTimerId));
    // The program runs on.
    Show();
    EXPECT_TRUE(IsWindowVisible(Main()));
}

TEST_F(BrimvelWindow, MainWindowFollowsItsDesign) {
    StartAtInstallation();
    RECT client;
    GetClientRect(Main(), &client);
    EXPECT_EQ(client.right, 379);
    EXPECT_EQ(client.bottom, 260);
    const LONG style = GetWindowLongA(Main(), GWL_STYLE);
    // Of these four style bits only the system menu and minimize box may be set, so the window can
    // be neither maximized nor resized.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");

    HWND tabs = GetDlgItem(Main(), IDC_PAGECONTROL);
    EXPECT_TRUE(GetWindowLongA(tabs, GWL_STYLE) & TCS_HOTTRACK);
    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) {
        char text[64] = "";
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = text;
        tab.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&tab));
        captions.push_back(text);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"&Welcome", "&ICQ Directory", "&Start"}));
    EXPECT_EQ(SelectedPage(), 0);
    EXPECT_TRUE(IsWindowVisible(Page(IDC_WELCOMETAB)));

    HWND progress = GetDlgItem(Main(), IDC_PROGRESSBAR);
    RECT bar;
    GetWindowRect(progress, &bar);
    // The RECT is treated as two POINTs and mapped from screen coordinates into the main window's
    // client area.
    MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, 379);
    EXPECT_EQ(bar.bottom, 260);
    EXPECT_EQ(bar.bottom - bar.top, 12);
    // With FALSE, PBM_GETRANGE returns the upper limit, which must be 100.
    EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 0);

    EXPECT_EQ(TextOf(Control(IDC_START, IDC_OUTPUTFILENAME)), "");
    for (int box : {IDC_CHATS, IDC_CONTACTLISTS, IDC_BOOKMARKS})
        EXPECT_EQ(SendMessageA(Control(IDC_START, box), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The keyboard reaches the buttons and the links too.
    for (int button : {IDC_BROWSE, IDC_STARTBUTTON})
        EXPECT_TRUE(GetWindowLongA(Control(IDC_START, button), GWL_STYLE) & WS_TABSTOP) << button;
    for (int link : {IDC_REPORT, IDC_VISIT, IDC_HELPLINK})
        EXPECT_TRUE(GetWindowLongA(Control(IDC_WELCOMETAB, link), GWL_STYLE) & WS_TABSTOP) << link;
}

// A window that cannot be created ends start-up, and the program entry shows the failure
// once the application is gone. Nothing may have asked the message loop to quit by then:
// a quit waiting in the queue would close that display at once, before anyone read it.
TEST_F(BrimvelWindow, FailedStartUpLeavesTheExceptionDisplayOnScreen) {
    registry.SetText("ICQPath", installation);
    // Each round unregisters one window class, so creating a window of that class during start-up
    // fails.
    for (const char* windowClass : {AboutBoxClassName, TabSheetClassName}) {
        SCOPED_TRACE(windowClass);
        const std::size_t shown = watcher.BoxCount();
        // A fresh Application is built each round; UnregisterClassA succeeding shows the class had
        // been registered by then.
        application = std::make_unique<Application>(GetModuleHandleA(nullptr));
        ASSERT_TRUE(UnregisterClassA(windowClass, GetModuleHandleA(nullptr)));
        std::string failure;
        try {
            application->Start();
        } catch (const std::exception& startUp) {
            failure = startUp.what();
        }
        // The application is destroyed before the display is shown, matching the order of the
        // program entry.
        application.reset();
        ASSERT_FALSE(failure.empty()) << "start-up went through";

        ShowExceptionDisplay(nullptr, ApplicationTitle, failure);
        MSG quit;
        // PM_REMOVE also takes any quit out of the queue, so it cannot reach a later round.
        EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a quit was waiting";
        ASSERT_EQ(watcher.BoxCount(), shown + 1) << "the display was not seen";
        EXPECT_EQ(watcher.Boxes().back().title, ApplicationTitle);
        EXPECT_EQ(watcher.Boxes().back().text, ExceptionDisplayText(failure));
    }
}

TEST_F(BrimvelWindow, ClosingTheMainWindowEndsTheMessageLoop) {
    StartAtInstallation();
    // SendMessageA returns only after WM_CLOSE has been handled, so the window is already gone on
    // the next line, and the quit must be waiting in this thread's queue.
    SendMessageA(Main(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(Main()));
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
