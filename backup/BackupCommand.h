#pragma once

#include "archive/Packer.h"
#include "backup/BackupSet.h"
#include "backup/LeftOut.h"

#include <string>
#include <vector>

class Dialogs;
class HeldFilesPolicy;
class WindowState;

// Settings of the save dialog that asks for the output name. It adds no extension and
// asks nothing about replacing a file: the backup command asks that itself.
inline const std::string SaveDialogTitle = "Please enter an output filename:";
inline const std::string SaveDialogFilter = "KIV Files (*.kiv)|*.kiv";

// The Start page as the backup command sees it; the main window implements it with its
// controls, tests with a fake.
class BackupView {
public:
    virtual ~BackupView() = default;
    virtual std::string OutputFilename() const = 0;
    virtual void SetOutputFilename(const std::string& text) = 0;
    virtual bool ChatsChecked() const = 0;
    virtual bool ContactListsChecked() const = 0;
    virtual bool BookmarksChecked() const = 0;
    virtual void FocusOutputFilename() = 0;
    virtual void FocusChats() = 0;
    // Runs the save dialog; true, with the name chosen, when the user confirms.
    virtual bool RunSaveDialog(std::string& chosen) = 0;
    // True when a backup that left files out may replace an existing file all the same;
    // the window never allows it.
    virtual bool AllowIncompleteReplacement() const { return false; }
    // What to do about files another program holds open; null for asking the user.
    virtual HeldFilesPolicy* HeldFiles() { return nullptr; }
};

// How one run of the backup command ended, for callers that want more than the dialogs.
struct BackupOutcome {
    bool started = false;   // the checks passed and a backup was attempted
    bool succeeded = false; // the archive was written to the output name, restore instructions included
    bool aborted = false;   // the user chose Abort about files held open
    bool cancelled = false; // the user stopped the backup
    std::vector<LeftOutFile> leftOut;
    // The files carried under a name of their own (another file of the backup has their
    // bare name), each with that name.
    std::vector<BackupSetEntry> renamed;
    // Where the new backup was written instead, because it is not complete and the
    // output name held a backup that may be; empty otherwise.
    std::string incompleteKeptBeside;
    // Why no archive was written, in words for the user; empty on success.
    std::string failure;
    PackReport report;
};

// The output name lost the focus: it becomes the full path of the name with the
// extension rule applied, resolved against the current directory now.
void OutputFilenameExit(BackupView& view);
// The browse button: the name chosen in the save dialog, with the extension rule
// applied, replaces the output name; a cancelled dialog changes nothing.
void BrowseClick(BackupView& view);
// The start button: checks the input, collects the backup set of the ticked categories
// below ICQDirectory, packs it into the output name exactly as typed, and reports. An
// existing file of that name is replaced only by a complete archive that carries its
// manifest and has been read back; a refusal or a failure leaves it as it was and says
// so. A backup that had to leave files out is written beside it instead, as
// "<name> (incomplete YYYY-MM-DD HH.MM.SS).kiv", and both names are told. The manifest
// and the members are staged in one folder of this backup's own inside TempDirectory.
// Files another program holds open are settled once (Abort, Retry, Ignore: the view's
// held-files policy decides, or else the user is asked) before
// the archive is written. The success message comes only after a complete archive;
// files left out are named in a warning first. The closing message of a written archive
// lists the files stored under a name of their own. An archive that could not be written
// is told once, as the packer's "Error!" with its cause and whether the old file was kept. From the collection on the user may
// stop the backup at the next file: nothing is written, the old file stays as it was,
// and one message says so. An unexpected failure restores the idle window state and is
// reported as an unexpected error.
BackupOutcome StartButtonClick(BackupView& view, WindowState& window, Dialogs& dialogs);
