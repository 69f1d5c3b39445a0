#pragma once

#include "platform/Dialogs.h"

#include <functional>
#include <string>

#include <windows.h>

// The answer of a message box with these buttons, from what MessageBox returned: the
// button pressed, or the safe answer when the box was closed without one (IDCANCEL from
// Esc or its close box) or returned anything else.
DialogAnswer MessageBoxAnswer(DialogButtons buttons, int result);

// Message dialogs as system message boxes owned by the main window: titled with their
// kind and showing its icon; the plain message titled with the application title.
class WindowDialogs : public Dialogs {
public:
    WindowDialogs(std::function<HWND()> owner, std::function<std::string()> applicationTitle)
        : owner_(std::move(owner)), applicationTitle_(std::move(applicationTitle)) {}
    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    void ShowMessage(const std::string& text) override;

private:
    std::function<HWND()> owner_;
    std::function<std::string()> applicationTitle_;
};
