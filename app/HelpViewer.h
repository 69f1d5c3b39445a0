#pragma once

#include <string>

#include <windows.h>

// Opens the help file at a context number in the Windows help viewer. The viewer reports
// a missing file itself.
void ShowHelpContext(HWND owner, const std::string& helpFile, DWORD context);
