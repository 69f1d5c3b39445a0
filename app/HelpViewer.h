#pragma once

#include <string>

#include <windows.h>

// Where the help is shown: the WinHelp viewer, or the help page in the default browser.
// The main window holds one; tests give it one that records instead of opening.
class HelpDisplay {
public:
    virtual ~HelpDisplay() = default;
    virtual bool HasWorkingWinHelp() const = 0;
    // Opens the help file at a context number; the viewer reports a missing file itself.
    virtual void ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) = 0;
    // Asks the shell to open the page; nothing is shown when no browser opens.
    virtual void OpenPage(HWND owner, const std::string& page) = 0;
};

// The system's viewer and shell.
class SystemHelpDisplay final : public HelpDisplay {
public:
    bool HasWorkingWinHelp() const override;
    void ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) override;
    void OpenPage(HWND owner, const std::string& page) override;
};

// Whether a system has a WinHelp viewer that shows .hlp files: Windows before Vista, and
// Wine, have one; Windows Vista and later ship without it (the viewer Microsoft offers for
// them is optional and often absent), so they get the help page, which always works.
bool WinHelpWorks(DWORD majorVersion, bool underWine);

// Opens the help at a context number where WinHelp works; elsewhere the help page, which
// starts with the Contents topic.
void ShowHelpContext(HelpDisplay& display, HWND owner, const std::string& helpFile, const std::string& helpPage,
                     DWORD context);
