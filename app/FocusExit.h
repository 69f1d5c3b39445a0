#pragma once

#include <windows.h>

// Sent to a control's parent when the keyboard focus moves from the control to another
// control of the same window; wParam is the control's id. Losing the focus to another
// window (a message box, another program) is no exit: the window gives the focus back
// to the control when it is active again.
inline constexpr UINT WM_CONTROLEXIT = WM_APP + 1;

void NotifyExit(HWND control);
