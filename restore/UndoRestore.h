#pragma once

#include "restore/Placement.h"

#include <string>
#include <vector>

class CancelRequest;
class Dialogs;
class HeldFilesPolicy;
class ProgressBar;

// One undo to make: the kept folder of the restore to take back.
struct UndoJob {
    std::string folder;
};

// What an undo works with besides its job, given by the window or by kiv.
struct UndoTools {
    ProgressBar& bar;
    // Asked before each file is put back: a request stops the undo there.
    CancelRequest& cancel;
    // Settles the files another program holds open.
    HeldFilesPolicy& heldFiles;
};

// How putting back a restore's kept files ended.
struct UndoOutcome {
    // The folder holds a journal that tells what to put back.
    bool journalRead = false;
    // Another restore, resume or undo was working in the installation: who it is. Nothing
    // was done.
    std::string otherRestore;
    // The restore was undone before: nothing was done. Its backup, and the folder its undo
    // kept changed files in (empty when none had changed), tell the ways back.
    bool alreadyUndone = false;
    std::string archive;
    std::string undoneBy;
    std::vector<std::string> putBack;
    // Each with the system's words for why it failed.
    std::vector<PlacementFailure> notPutBack;
    // Where the files changed since the restore were kept before they were replaced:
    // a folder "Replaced by undo <time>" beside the restore's; empty when none had changed.
    std::string changedKeptIn;
    // Why the changed files could not be kept: then nothing was put back.
    std::string notKeptReason;
    // The user chose Abort when files were held open, or stopped the undo: what was put
    // back stays put back, and an undo again finishes the rest.
    bool aborted = false;
    bool cancelled = false;
    bool failed = false;  // ended by an unexpected error
    std::string failure;
    bool Complete() const {
        return journalRead && otherRestore.empty() && !alreadyUndone && notKeptReason.empty() && !aborted &&
               !cancelled && !failed && notPutBack.empty();
    }
};

// Puts the installation back as it was before the restore whose kept folder this is:
// every file it replaced from its kept copy, every file it made new moved into "Removed
// by undo" in the folder, each written beside its place and swapped in, and the folders
// it made removed when empty. An undo is a restore too: a file the user changed since the
// restore placed it is first kept in a folder "Replaced by undo <time>" beside the
// restore's, with a journal of its own, so that the undo can itself be undone; a file
// still as the restore placed it needs no copy. A restore undone before is not undone
// again. Nothing is done while another restore, resume or undo works in the installation.
// Files held open are handed to the tools' policy. Shows nothing: every failure ends in
// the outcome, each file not put back with the system's words.
UndoOutcome RunUndo(const UndoJob& job, UndoTools& tools);

// The same for a restore that takes back its own placing, and so already holds the
// installation's lock: counted on the bar as "Taking back", no stop, files held open
// settled by the policy.
UndoOutcome PutBackReplacedFiles(const std::string& folder, ProgressBar& bar, HeldFilesPolicy& heldFiles);

// Tells how an undo from the folder ended, in the messages the window shows and kiv
// prints, once: the only teller of an undo's outcome.
void TellUndoOutcome(const UndoOutcome& outcome, const std::string& folder, Dialogs& dialogs);
