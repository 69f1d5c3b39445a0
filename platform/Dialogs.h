#pragma once

#include <string>

// The kind names the dialog's title ("Warning", "Error", "Information", "Confirm") and
// its icon; the caller names the buttons.
enum class DialogKind { Warning, Error, Information, Confirm };
// YesNoDefaultNo: Yes and No with No the default button, for questions whose Yes cannot be undone.
enum class DialogButtons { Ok, YesNo, YesNoDefaultNo, AbortRetryIgnore };
enum class DialogAnswer { Ok, Yes, No, Abort, Retry, Ignore };

// "Warning", "Error", "Information" or "Confirm".
const char* DialogTitle(DialogKind kind);

// The answer that changes nothing the user did not choose: No to a Yes/No question, Abort
// to Abort/Retry/Ignore, Ok to a message.
DialogAnswer SafeAnswer(DialogButtons buttons);
// The answer when it is one of the buttons offered, otherwise the safe one: a box closed
// without a button (Esc, its close box) chose none.
DialogAnswer AnswerAmong(DialogButtons buttons, DialogAnswer answer);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) = 0;
    // A plain message box with OK, titled with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
};
