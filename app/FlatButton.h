#pragma once

#include "app/Controls.h"

#include <string>

#include <windows.h>

inline constexpr char FlatButtonClassName[] = "TSpeedButton";

// A flat button that never takes the keyboard focus: a click leaves the focus where it
// was, so the focused control's focus-lost handler does not run first. The parent hears
// of a click as from a push button (WM_COMMAND with BN_CLICKED). It has no tab stop.
void RegisterFlatButtonClass(HINSTANCE instance);
HWND CreateFlatButton(HWND parent, int id, const std::string& caption, Place place, HFONT font);
