/*
 * Titles for the dialog kinds, and the choice of which answer stands when a box reports one its
 * buttons did not offer: AnswerAmong keeps an offered answer and otherwise falls back on
 * SafeAnswer.
 */
#include "platform/Dialogs.h"

const char* DialogTitle(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Confirm: return "Confirm";
    }
    // Reached only by a value outside the enumeration; the title is then empty.
    return "";
}

DialogAnswer SafeAnswer(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::YesNo:
    case DialogButtons::YesNoDefaultNo: return DialogAnswer::No;
    case DialogButtons::AbortRetryIgnore: return DialogAnswer::Abort;
    case DialogButtons::Ok: return DialogAnswer::Ok;
    }
    return DialogAnswer::Ok;
}

DialogAnswer AnswerAmong(DialogButtons buttons, DialogAnswer answer) {
    bool offered = false;
    switch (buttons) {
    case DialogButtons::YesNo:
    case DialogButtons::YesNoDefaultNo: offered = answer == DialogAnswer::Yes || answer == DialogAnswer::No; break;
    case DialogButtons::AbortRetryIgnore:
        offered = answer == DialogAnswer::Abort || answer == DialogAnswer::Retry || answer == DialogAnswer::Ignore;
        break;
    case DialogButtons::Ok: offered = answer == DialogAnswer::Ok; break;
    }
    // For example YesNo with Ok, as from a box closed by Esc, gives No.
    return offered ? answer : SafeAnswer(buttons);
}
