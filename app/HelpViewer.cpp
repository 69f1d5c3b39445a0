#include "app/HelpViewer.h"

#include "app/AboutTexts.h"
#include "platform/FileNames.h"
#include "platform/SystemErrors.h"

#include <shellapi.h>

namespace {

// The class of the help viewer's main window, waited for up to 10 s: its first start in a
// new Wine prefix takes seconds.
const char HelpViewerClass[] = "MS_WINHELP";
const int ViewerStartPolls = 100;
const DWORD ViewerStartPollMilliseconds = 100;
// Windows Vista's major version, the first without the viewer.
const DWORD VistaMajorVersion = 6;

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string Missing(const std::string& path) {
    return "The help cannot be shown: " + path +
           " is missing. The help files brimvel.hlp and brimvel-help.html belong in the folder of brimvel.exe.";
}

}  // namespace

bool WinHelpWorks(DWORD majorVersion, bool underWine) { return underWine || majorVersion < VistaMajorVersion; }

bool SystemHelpDisplay::HasWorkingWinHelp() const {
    return WinHelpWorks(SystemVersion().dwMajorVersion, RunningUnderWine());
}

std::string SystemHelpDisplay::ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) {
    if (!FileExists(helpFile)) return Missing(helpFile);
    if (WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context)) return std::string();
    // Wine's WinHelp starts the viewer and looks for its window at once, giving up when the
    // window is not there yet; once the viewer is up, asking again reaches it. Windows
    // answers at once either way, so it is not kept waiting for a viewer that may not exist.
    if (RunningUnderWine()) {
        for (int poll = 0; poll < ViewerStartPolls && !FindWindowA(HelpViewerClass, nullptr); ++poll)
            Sleep(ViewerStartPollMilliseconds);
        if (FindWindowA(HelpViewerClass, nullptr) && WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context))
            return std::string();
    }
    return "The help cannot be shown: the WinHelp viewer did not open " + helpFile + ".";
}

std::string SystemHelpDisplay::OpenPage(HWND owner, const std::string& page) {
    if (!FileExists(page)) return Missing(page);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return std::string();
    return "The help cannot be shown: Windows did not open " + page + ": " + ShellOpenFailure(result);
}

std::string ShellOpenFailure(INT_PTR code) {
    switch (code) {
    case 0:
        return "the system is out of memory or resources.";
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return "no program is set to open .html files.";
    case SE_ERR_DDEBUSY:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDETIMEOUT:
        return "the program for .html files did not answer.";
    case SE_ERR_DLLNOTFOUND:
        return "a library the program for .html files needs is missing.";
    case SE_ERR_SHARE:
        return "another program holds the file.";
    default:
        // The other codes are the system's own error codes (file not found, access denied).
        return SystemErrorText(static_cast<unsigned long>(code));
    }
}

std::string ShowHelpContext(HelpDisplay& display, HWND owner, const std::string& helpFile,
                            const std::string& helpPage, DWORD context) {
    if (display.HasWorkingWinHelp()) return display.ShowWinHelp(owner, helpFile, context);
    return display.OpenPage(owner, helpPage);
}
