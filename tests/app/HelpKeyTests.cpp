// F1 and the "Help File" link open the help where the system can show it: the WinHelp
// viewer at Contents, or else the help page, named to the shell. When neither opens, a
// message says why.
#include "BrimvelWindow.h"

#include "app/HelpViewer.h"
#include "app/resource.h"
#include "platform/FileNames.h"

#include <vector>

namespace {

// Answers the WinHelp question as told, records what would have been opened and answers
// with the problem it was given.
class RecordingHelpDisplay : public HelpDisplay {
public:
    RecordingHelpDisplay(bool hasWinHelp, std::string problem, std::vector<std::string>& opened)
        : hasWinHelp_(hasWinHelp), problem_(std::move(problem)), opened_(opened) {}
    bool HasWorkingWinHelp() const override { return hasWinHelp_; }
    std::string ShowWinHelp(HWND, const std::string& helpFile, DWORD context) override {
        opened_.push_back("WinHelp " + helpFile + " at " + std::to_string(context));
        return problem_;
    }
    std::string OpenPage(HWND, const std::string& page) override {
        opened_.push_back("shell opens " + page);
        return problem_;
    }

private:
    bool hasWinHelp_;
    std::string problem_;
    std::vector<std::string>& opened_;
};

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\'));
}

}  // namespace

TEST_F(BrimvelWindow, HelpOpensInWinHelpWhereItWorksAndAsThePageElsewhere) {
    StartAtInstallation();
    const std::string folder = ProgramFolder();
    const std::string winHelp = "WinHelp " + folder + "\\brimvel.hlp at 10";
    const std::string page = "shell opens " + folder + "\\brimvel-help.html";
    enum Input { F1, HelpFileLabel, HelpFileArrow };
    struct Case {
        const char* what;
        bool hasWinHelp;
        Input input;
        std::string opened;
        std::string problem;  // what the display answers, shown in a message
    };
    // The label and the arrow take turns, so that no two clicks in a row on one spot
    // make a double click.
    const Case cases[] = {
        {"F1, WinHelp works", true, F1, winHelp, ""},
        {"Help File, WinHelp works", true, HelpFileLabel, winHelp, ""},
        {"F1, no WinHelp", false, F1, page, ""},
        {"Help File arrow, no WinHelp", false, HelpFileArrow, page, ""},
        {"F1, the viewer fails", true, F1, winHelp, "The viewer did not start."},
        {"Help File, the shell fails", false, HelpFileLabel, page, "No program opens pages."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> opened;
        const std::size_t boxes = watcher.BoxCount();
        Form().UseHelpDisplay(std::make_unique<RecordingHelpDisplay>(c.hasWinHelp, c.problem, opened));
        if (c.input == F1)
            PressKey(VK_F1);
        else
            ClickOn(Control(IDC_WELCOMETAB, c.input == HelpFileLabel ? IDC_HELPLINK : IDC_PIJL3));
        EXPECT_TRUE(Pump([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        if (!c.problem.empty()) {
            ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == boxes + 1; }));
            EXPECT_EQ(watcher.Boxes().back().title, "Error");
            EXPECT_EQ(watcher.Boxes().back().text, c.problem);
        }
        Drain();
        EXPECT_EQ(watcher.BoxCount(), boxes + (c.problem.empty() ? 0 : 1));
        Form().UseHelpDisplay(std::make_unique<SystemHelpDisplay>());
    }
}

// The test program's folder holds no help, as a program copied without its help: F1
// names the missing file and where it belongs, and starts no viewer.
TEST_F(BrimvelWindow, HelpMissingBesideTheProgramIsNamedInAMessage) {
    const std::string helpFile = ProgramFolder() + "\\brimvel.hlp";
    ASSERT_FALSE(FileExists(helpFile));
    StartAtInstallation();
    PressKey(VK_F1);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == 1; }));
    EXPECT_EQ(watcher.Boxes()[0].title, "Error");
    EXPECT_EQ(watcher.Boxes()[0].text, "The help cannot be shown: " + helpFile +
                                           " is missing. The help files brimvel.hlp and brimvel-help.html belong in "
                                           "the folder of brimvel.exe.");
    EXPECT_EQ(FindWindowA("MS_WINHELP", nullptr), nullptr);
}
