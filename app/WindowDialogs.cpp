#include "app/WindowDialogs.h"

namespace {

UINT Icon(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return MB_ICONWARNING;
    case DialogKind::Error: return MB_ICONERROR;
    case DialogKind::Information: return MB_ICONINFORMATION;
    case DialogKind::Confirm: return MB_ICONQUESTION;
    }
    return 0;
}

}  // namespace

DialogAnswer WindowDialogs::MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) {
    const UINT buttonSet = buttons == DialogButtons::YesNo ? MB_YESNO : MB_OK;
    switch (MessageBoxA(owner_(), text.c_str(), DialogTitle(kind), buttonSet | Icon(kind))) {
    case IDYES: return DialogAnswer::Yes;
    case IDNO: return DialogAnswer::No;
    default: return DialogAnswer::Ok;
    }
}

void WindowDialogs::ShowMessage(const std::string& text) {
    MessageBoxA(owner_(), text.c_str(), applicationTitle_().c_str(), MB_OK);
}
