#pragma once

#include "backup/BackupCore.h"

#include <string>

class Dialogs;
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
};

// The output name lost the focus: it becomes the full path of the name with the
// extension rule applied, resolved against the current directory now; an empty name
// stays empty.
void OutputFilenameExit(BackupView& view);
// The browse button: the name chosen in the save dialog, with the extension rule
// applied, replaces the output name; a cancelled dialog changes nothing.
void BrowseClick(BackupView& view);
// The start button: the checks of CheckBackupRequest (a refused name or no category
// takes the focus to its control), then the backup of the ticked categories below
// ICQDirectory into the output name exactly as typed (a start click does not take the
// focus from the edit, so the extension rule and the full path have not been applied).
// The window is busy while it runs, offers Cancel from the collection on, asks the user
// about files held open, and is idle again before the outcome is told. A backup that
// left files out never replaces an existing file. An unexpected failure, here too,
// restores the idle window state and is reported as an unexpected error.
BackupOutcome StartButtonClick(BackupView& view, WindowState& window, Dialogs& dialogs);
