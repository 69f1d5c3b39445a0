#pragma once

#include "restore/UndoRestore.h"

#include <string>

class Dialogs;
class WindowState;

// RunUndo in the window: the busy captions and Cancel offered while it works, files held
// open asked about; the outcome is not told.
UndoOutcome UndoInWindow(const std::string& folder, WindowState& window, Dialogs& dialogs);

// Actions > Undo Last Restore: asks first (No, or a closed box, changes nothing), then puts
// back the files the restore that kept the folder replaced, with the busy captions and
// Cancel offered, and tells how it went.
UndoOutcome UndoLastRestore1Click(const std::string& folder, WindowState& window, Dialogs& dialogs);
