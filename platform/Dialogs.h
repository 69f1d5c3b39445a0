#pragma once

#include <string>

// The kind names the dialog's title and icon and fixes its buttons: warnings and
// confirmations ask Yes or No, errors and information have OK alone.
enum class DialogKind { Warning, Error, Information, Confirm };
enum class DialogAnswer { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogAnswer MessageDlg(const std::string& text, DialogKind kind) = 0;
    // A plain message box with OK, titled with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
};
