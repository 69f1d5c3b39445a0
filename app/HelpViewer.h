#pragma once

#include <string>

#include <windows.h>

// Where the help is shown: the WinHelp viewer, or the help page in the default browser.
// The main window holds one; tests give it one that records instead of opening.
class HelpDisplay {
public:
    virtual ~HelpDisplay() = default;
    virtual bool HasWorkingWinHelp() const = 0;
    // Opens the help file at a context number; empty when the viewer shows it, otherwise
    // a sentence for the user saying why not.
    virtual std::string ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) = 0;
    // Asks the shell to open the page; empty when it did, otherwise why not.
    virtual std::string OpenPage(HWND owner, const std::string& page) = 0;
};

// The system's viewer and shell. A missing file is reported before either is asked: the
// shell would say nothing, and the viewer names the file but not where it belongs.
class SystemHelpDisplay final : public HelpDisplay {
public:
    bool HasWorkingWinHelp() const override;
    std::string ShowWinHelp(HWND owner, const std::string& helpFile, DWORD context) override;
    std::string OpenPage(HWND owner, const std::string& page) override;
};

// Whether a system has a WinHelp viewer that shows .hlp files: Windows before Vista, and
// Wine, have one; Windows Vista and later ship without it (the viewer Microsoft offers for
// them is optional and often absent), so they get the help page, which always works.
bool WinHelpWorks(DWORD majorVersion, bool underWine);

// Why the shell did not open a file, from what ShellExecute returned (32 or less).
std::string ShellOpenFailure(INT_PTR code);

// Opens the help at a context number where WinHelp works; elsewhere the help page, which
// starts with the Contents topic. Empty when it is shown, otherwise why not.
std::string ShowHelpContext(HelpDisplay& display, HWND owner, const std::string& helpFile,
                            const std::string& helpPage, DWORD context);
