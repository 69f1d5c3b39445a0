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

TEST_F(BrimvelWindow, F1OpensWinHelpWhereItWorksAndTheHelpPageElsewhere) {
    StartAtInstallation();
    const std::string folder = ProgramFolder();
    struct Case {
        bool hasWinHelp;
        std::string opened;
    };
    const Case cases[] = {
        {true, "WinHelp " + folder + "\\brimvel.hlp at 10"},
        {false, "shell opens " + folder + "\\brimvel-help.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        std::vector<std::string> opened;
        Form().UseHelpDisplay(std::make_unique<RecordingHelpDisplay>(c.hasWinHelp, opened));
        PressKey(VK_F1);
        EXPECT_TRUE(Pump([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});

        opened.clear();
        ClickOn(Control(IDC_WELCOMETAB, IDC_HELPLINK));
        EXPECT_TRUE(Pump([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<std::string>{c.opened}) << "the Help File link";
        Form().UseHelpDisplay(std::make_unique<SystemHelpDisplay>());
    }
}
