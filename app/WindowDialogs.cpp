/*
 * Maps dialog requests onto MessageBoxA. The kind picks the icon and title, and the buttons pick
 * the MB_ button set. The ID the box returns is turned back into a DialogAnswer. Input queued
 * while a command was busy is dropped before each box.
 */
#include "app/WindowDialogs.h"

#include "app/InputQueue.h"

namespace {

UINT Icon(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return MB_ICONWARNING;
    case DialogKind::Error: return MB_ICONERROR;
    case DialogKind::Information: return MB_ICONINFORMATION;
    case DialogKind::Confirm: return MB_ICONQUESTION;
    }
    // Reached only by a kind the switch does not list; such a box gets no icon.
    return 0;
}

}  // namespace

// Each known ID is checked against the buttons actually shown by AnswerAmong. Anything else gets
// the fallback answer for those buttons, for example IDCANCEL from Esc on a Yes/No box.
DialogAnswer MessageBoxAnswer(DialogButtons buttons, int result) {
    switch (result) {
    case IDOK: return AnswerAmong(buttons, DialogAnswer::Ok);
    case IDYES: return AnswerAmong(buttons, DialogAnswer::Yes);
    case IDNO: return AnswerAmong(buttons, DialogAnswer::No);
    case IDABORT: return AnswerAmong(buttons, DialogAnswer::Abort);
    case IDRETRY: return AnswerAmong(buttons, DialogAnswer::Retry);
    case IDIGNORE: return AnswerAmong(buttons, DialogAnswer::Ignore);
    default: return SafeAnswer(buttons);
    }
}

DialogAnswer WindowDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    // YesNoDefaultNo adds MB_DEFBUTTON2, so No, the second button, is the default. Any button
    // choice not listed here gets a plain OK box.
    const UINT buttonSet = buttons == DialogButtons::YesNo            ? MB_YESNO
                           : buttons == DialogButtons::YesNoDefaultNo ? MB_YESNO | MB_DEFBUTTON2
                           : buttons == DialogButtons::AbortRetryIgnore ? MB_ABORTRETRYIGNORE
                                                                       : MB_OK;
    // Keys and clicks given while a command was busy were not meant for this box.
    DiscardQueuedInput();
    return MessageBoxAnswer(buttons, MessageBoxA(owner_(), text.c_str(), DialogTitle(kind), buttonSet | Icon(kind)));
}

void WindowDialogs::ShowMessage(const std::string& text) {
    DiscardQueuedInput();
    // The title is fetched from applicationTitle_ on each call, and this box carries no icon.
    MessageBoxA(owner_(), text.c_str(), applicationTitle_().c_str(), MB_OK);
}
