#pragma once

#include <string>

#include <windows.h>

// The save and open dialogs of the main window: the given title and filter (the
// "label|pattern" form), no read-only check box, the folder must exist, resizable, no
// default extension and no initial name. True, with the name chosen, when confirmed.
bool ShowSaveDialog(HWND owner, const std::string& title, const std::string& filter, std::string& chosen);
bool ShowOpenDialog(HWND owner, const std::string& title, const std::string& filter, std::string& chosen);

// The filter in the system's form: each "|" a NUL, the whole ended by two NULs.
std::string SystemFilter(const std::string& filter);
