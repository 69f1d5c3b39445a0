#include "app/HelpViewer.h"

namespace {

// The class of the help viewer's main window.
const char HelpViewerClass[] = "MS_WINHELP";
const int ViewerStartPolls = 50;
const DWORD ViewerStartPollMilliseconds = 100;

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

void ShowHelpContext(HWND owner, const std::string& helpFile, DWORD context) {
    if (WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context)) return;
    // Wine's WinHelp starts the viewer and looks for its window at once, giving up when the
    // window is not there yet; once the viewer is up, asking again reaches it. Windows
    // answers at once either way, so it is not kept waiting for a viewer that may not exist.
    if (!RunningUnderWine()) return;
    for (int poll = 0; poll < ViewerStartPolls && !FindWindowA(HelpViewerClass, nullptr); ++poll)
        Sleep(ViewerStartPollMilliseconds);
    if (FindWindowA(HelpViewerClass, nullptr)) WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context);
}
