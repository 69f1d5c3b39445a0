#pragma once

#include <string>
#include <vector>

#include <windows.h>

// Actions > Kept Files...: the folders of files Brimvel kept in the given parents, each
// with its date, size and state; one can be opened in Explorer, or removed after a
// question whose default is No. Esc, Close and the close box end it.
void ShowKeptFilesDialog(HINSTANCE instance, HWND owner, const std::vector<std::string>& parents,
                         const std::string& applicationTitle);

// "Replaced by restore 2026-12-17 10.00.00<TAB>1,234 KB<TAB>complete": a folder's line in the list.
std::string KeptFolderLine(const std::string& kind, const std::string& date, unsigned long long bytes,
                           const std::string& state);
