#include "app/HelpViewer.h"

#include "app/AboutTexts.h"

#include <shellapi.h>

namespace {

// The class of the help viewer's main window.
const char HelpViewerClass[] = "MS_WINHELP";
const int ViewerStartPolls = 50;
const DWORD ViewerStartPollMilliseconds = 100;
// Windows Vista's major version, the first without the viewer.
const DWORD VistaMajorVersion = 6;

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

bool WinHelpWorks(DWORD majorVersion, bool underWine) { return underWine || majorVersion < VistaMajorVersion; }

bool SystemHelpDisplay::HasWorkingWinHelp() const {
    return WinHelpWorks(SystemVersion().dwMajorVersion, RunningUnderWine());
}

void SystemHelpDisplay::ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) {
    if (WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context)) return;
    // Wine's WinHelp starts the viewer and looks for its window at once, giving up when the
    // window is not there yet; once the viewer is up, asking again reaches it. Windows
    // answers at once either way, so it is not kept waiting for a viewer that may not exist.
    if (!RunningUnderWine()) return;
    for (int poll = 0; poll < ViewerStartPolls && !FindWindowA(HelpViewerClass, nullptr); ++poll)
        Sleep(ViewerStartPollMilliseconds);
    if (FindWindowA(HelpViewerClass, nullptr)) WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context);
}

void SystemHelpDisplay::OpenPage(HWND owner, const std::string& page) {
    ShellExecuteA(owner, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowHelpContext(HelpDisplay& display, HWND owner, const std::string& helpFile, const std::string& helpPage,
                     DWORD context) {
    if (display.HasWorkingWinHelp())
        display.ShowWinHelp(owner, helpFile, context);
    else
        display.OpenPage(owner, helpPage);
}
