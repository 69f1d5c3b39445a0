#pragma once

#include "restore/Placement.h"

#include <string>
#include <vector>

class Dialogs;
class HeldFilesPolicy;

// How putting back a restore's kept files ended.
struct UndoOutcome {
    // The folder holds a journal that tells what to put back.
    bool journalRead = false;
    // Another restore, resume or undo was working in the installation: who it is. Nothing
    // was put back.
    std::string otherRestore;
    std::vector<std::string> putBack;
    std::vector<PlacementFailure> notPutBack;
    // The user chose Abort when files were held open.
    bool aborted = false;
    bool Complete() const { return journalRead && otherRestore.empty() && !aborted && notPutBack.empty(); }
};

// Puts the installation back as it was before the restore whose kept folder this is:
// every file it replaced from its kept copy, every file it made new moved into "Removed
// by undo" in the folder, each written beside its place and swapped in. Files held open
// by another program are settled by the policy, or else asked about as a restore asks.
// Undoing again changes nothing more; the kept copies stay. Nothing is done while another
// restore, resume or undo works in the installation, unless the caller holds its lock.
UndoOutcome PutBackReplacedFiles(const std::string& folder, Dialogs& dialogs, HeldFilesPolicy* heldFiles = nullptr,
                                 bool installationLocked = false);

class WindowState;

// Actions > Undo Last Restore: asks first (No, or a closed box, changes nothing), then puts
// back the files the restore that kept the folder replaced, with the busy captions, and
// tells how it went.
UndoOutcome UndoLastRestore1Click(const std::string& folder, WindowState& window, Dialogs& dialogs);
