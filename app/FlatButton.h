#pragma once

#include "app/Controls.h"

#include <string>

#include <windows.h>

inline constexpr char FlatButtonClassName[] = "TSpeedButton";

// A flat button that a mouse click never gives the keyboard focus: a click leaves the
// focus where it was, so the focused control's focus-lost handler does not run first.
// The parent hears of a click as from a push button (WM_COMMAND with BN_CLICKED). With a
// tab stop the keyboard reaches it: Tab gives it the focus, which it shows with a focus
// rectangle, and Enter or Space then click it. Without one it never has the focus.
enum class FlatButtonKeys { None, TabStop };

void RegisterFlatButtonClass(HINSTANCE instance);
HWND CreateFlatButton(HWND parent, int id, const std::string& caption, Place place, HFONT font,
                      FlatButtonKeys keys = FlatButtonKeys::None);
