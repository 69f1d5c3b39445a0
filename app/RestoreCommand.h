#pragma once

#include "restore/RestoreCore.h"

#include <string>

class Dialogs;
class WindowState;

inline const std::string OpenDialogTitle = "Please select your backup file:";
inline const std::string OpenDialogFilter = "KIV Files (*.kiv)|*.kiv";

// The main window as the restore command sees it; tests implement it with a fake.
class RestoreView {
public:
    virtual ~RestoreView() = default;
    // Brings the ICQ Directory page to the front and gives its directory list the focus.
    virtual void ShowICQDirectoryPage() = 0;
    // Runs the open dialog; true, with the name chosen, when the user confirms.
    virtual bool RunOpenDialog(std::string& chosen) = 0;
    // Starts the program as a new process, no arguments, in a normal window.
    virtual void StartMessenger(const std::string& program) = 0;
    virtual RestoreChoices Choices() const { return {}; }
    // Shows what the restore of the chosen archive will do and asks whether to go on;
    // the window asks with AskBeforeRestoring, views that ask nothing go on.
    virtual bool ConfirmRestore(const std::string&, const RestoreChoices&) { return true; }
    // A restore kept the files it replaced in this folder: the one "Undo Last Restore" takes.
    virtual void RememberKeptFolder(const std::string&) {}
};

// Actions > Restore Backup: asks for the ICQ directory first when there is none; offers
// to finish or undo a restore found interrupted (in the folder of kept files, or wherever
// the settings recorded one) and goes no further while one is; then asks for the archive,
// then whether to restore it, having shown what that will do; expands the chosen archive into a new private folder inside
// TempDirectory, plans where the files its manifest names go in the messenger's folders
// below ICQDirectory, keeps a copy of every file it will replace (a target already
// holding the same bytes is left alone), places the files, then offers to start the
// messenger. When the copies cannot be kept nothing is placed unless the user says so.
// The files of one database are placed whole or not at all. An archive without its
// manifest is an error. Files held open by another program are asked about once, with
// Abort, Retry and Ignore. The folder is removed afterwards unless it still holds files
// that were not placed; then it is kept under a name of the user's and named. The
// closing question says the backup was restored only when every file was; otherwise it
// lists what was not. What killed runs left in the temporary directory and in the
// messenger's folders is removed first. From the expansion on the user may stop the
// restore at the next file: what it placed is then taken back (the replaced files from
// their kept copies, the new ones taken away), its folders go, and it says so.
RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs);

// The restore of the archive into the installation ICQDirectory names, for the layout the
// version probes tell, expanded in TempDirectory: the globals as the job's values.
RestoreJob WindowRestoreJob(const std::string& archive, const RestoreChoices& choices, Dialogs& dialogs);

// The restore of an archive chosen already, as the window runs it: RestoreBackup1Click
// after its open dialog, and a restore taken up again. RunRestore with the user asked
// about files held open and Cancel offered; the window is busy while files are placed
// and idle again before TellRestoreOutcome, whose Yes starts the messenger.
RestoreOutcome RestoreArchive(const std::string& archive, const RestoreChoices& choices, RestoreView& view,
                              WindowState& window, Dialogs& dialogs);

// At start: each restore found interrupted in the folder of kept files (that of the
// window's default) or wherever the settings recorded one is offered to be finished (when
// it went into ICQDirectory) and otherwise undone; No, or a closed box, leaves it as it
// is for the next start.
void OfferToFinishInterruptedRestores(const std::string& keepParent, RestoreView& view, WindowState& window,
                                      Dialogs& dialogs);
