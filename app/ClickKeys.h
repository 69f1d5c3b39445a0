#pragma once

#include <windows.h>

// Enter and Space act on a focused control that stands for a click (a flat button, a
// link label), each press once.

// The control's answer to WM_GETDLGCODE: it asks for Enter itself, which the dialog
// navigation would otherwise turn into the window's default command.
inline LRESULT WithClickKeys(LRESULT dialogCode, LPARAM message) {
    const auto* key = reinterpret_cast<const MSG*>(message);
    return key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN ? dialogCode | DLGC_WANTMESSAGE : dialogCode;
}

// True for a WM_KEYDOWN that clicks: Enter or Space, not held down and repeating.
inline bool IsClickKey(WPARAM key, LPARAM flags) {
    return (key == VK_RETURN || key == VK_SPACE) && !(HIWORD(flags) & KF_REPEAT);
}
