#pragma once

#include "app/ExportHistoryCommand.h"

#include <string>

#include <windows.h>

// The dialogs of Export History.

// What to read: a backup file, the ICQ installation (named on its button; the button is
// disabled when installation is empty) or a folder of old database files. Cancel, Esc
// and the close box answer Cancelled.
ExportSourceKind AskExportSource(HWND owner, const std::string& installation);

// The system's folder chooser, titled title, with the prompt above the folders, start
// chosen when it is given, and a button that makes a new folder. True, with the folder,
// when confirmed.
bool ChooseFolder(HWND owner, const std::string& title, const std::string& prompt, const std::string& start,
                  std::string& chosen);

// The user's Documents folder; empty when the system names none.
std::string DocumentsFolder();
