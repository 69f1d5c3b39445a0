#pragma once

#include <windows.h>

// Removes the keyboard and mouse messages waiting for this thread: input given while a
// command kept the window busy, which would otherwise answer the next message box
// before anyone has read it.
void DiscardQueuedInput();

// Between two files of long work, the input that may stop it: the Cancel button gets its
// mouse input (its click reaches the window as a command), and a click on the window's
// close box or a WM_CLOSE posted to it reaches the window as WM_CLOSE. All other keyboard
// and mouse input is thrown away, as DiscardQueuedInput does. True when Esc was pressed.
bool TakeCancelInput(HWND window, HWND cancelButton);
