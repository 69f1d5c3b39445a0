#pragma once

#include <windows.h>

// Makes a notifying label (SS_NOTIFY, with a tab stop) a link the keyboard reaches as
// well as the mouse: it shows the focus with a rectangle around its text, and Enter or
// Space tell the parent of a click as a mouse click does (WM_COMMAND with STN_CLICKED).
void MakeKeyboardLink(HWND label);
