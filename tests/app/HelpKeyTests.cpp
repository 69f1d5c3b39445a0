// F1 and the "Help File" link open the help where the system can show it: the WinHelp
// viewer at Contents, or else the help page, named to the shell.
#include "BrimvelWindow.h"

#include "app/HelpViewer.h"
#include "app/resource.h"

#include <vector>

namespace {

// Answers the WinHelp question as told and records what would have been opened.
class RecordingHelpDisplay : public HelpDisplay {
public:
    RecordingHelpDisplay(bool hasWinHelp, std::vector<std::string>& opened) : hasWinHelp_(hasWinHelp), opened_(opened) {}
    bool HasWorkingWinHelp() const override { return hasWinHelp_; }
    void ShowWinHelp(HWND, const std::string& helpFile, DWORD context) override {
        opened_.push_back("WinHelp " + helpFile + " at " + std::to_string(context));
    }
    void OpenPage(HWND, const std::string& page) override { opened_.push_back("shell opens " + page); }

private:
    bool hasWinHelp_;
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
    };
    // The label and the arrow take turns, so that no two clicks in a row on one spot
    // make a double click.
    const Case cases[] = {
        {"F1, WinHelp works", true, F1, winHelp},
        {"Help File, WinHelp works", true, HelpFileLabel, winHelp},
        {"F1, no WinHelp", false, F1, page},
        {"Help File arrow, no WinHelp", false, HelpFileArrow, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> opened;
        Form().UseHelpDisplay(std::make_unique<RecordingHelpDisplay>(c.hasWinHelp, opened));
        if (c.input == F1)
            PressKey(VK_F1);
        else
            ClickOn(Control(IDC_WELCOMETAB, c.input == HelpFileLabel ? IDC_HELPLINK : IDC_PIJL3));
        EXPECT_TRUE(Pump([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        Form().UseHelpDisplay(std::make_unique<SystemHelpDisplay>());
    }
}
