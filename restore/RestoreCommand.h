#pragma once

#include "archive/Unpacker.h"
#include "messenger/Installation.h"
#include "restore/Placement.h"

#include <array>
#include <string>
#include <vector>

class Dialogs;
class WindowState;

inline const std::string OpenDialogTitle = "Please select your backup file:";
inline const std::string OpenDialogFilter = "KIV Files (*.kiv)|*.kiv";

// The manifest sections a restore places, in this order: a later section's file
// replaces an earlier one's of the same name in a shared folder.
inline const std::array<std::string, 7> RestoreSections = {ChatsFolder,       UINFolder,         Database2000aFolder,
                                                          NewDatabaseFolder, OldDatabaseFolder, Database99bFolder,
                                                          BookmarkFolder};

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
};

// How one run of the restore command ended, for callers that want more than the dialogs.
struct RestoreOutcome {
    bool unpacked = false;
    // The archive brought no restore instructions: nothing was placed.
    bool noManifest = false;
    std::vector<MemberProblem> notExpanded;
    // The targets written.
    std::vector<std::string> placed;
    std::vector<PlacementFailure> notPlaced;
    // The user chose Abort when files were held open: what was placed stays placed.
    bool aborted = false;
    // Members the manifest does not name: expanded, but put nowhere.
    std::vector<std::string> notNamed;
    // Manifest entries that name no member of the backup, as "section: name".
    std::vector<std::string> notInBackup;
    // The extraction folder, kept because it still holds files that were not placed.
    std::string keptFolder;
    bool failed = false;  // ended by an unexpected error

    // Every member was expanded and put in place, and every manifest entry found its member.
    bool Complete() const {
        return unpacked && !noManifest && !aborted && !failed && notExpanded.empty() && notPlaced.empty() &&
               notNamed.empty() && notInBackup.empty();
    }
};

// Actions > Restore Backup: expands the chosen archive into a new private folder inside
// TempDirectory and places the files its manifest names into the messenger's folders
// below ICQDirectory, then offers to start the messenger. An archive without its
// manifest is an error. Files held open by another program are asked about once, with
// Abort, Retry and Ignore. The folder is removed afterwards unless it still holds files
// that were not placed; then it is kept under a name of the user's and named. The
// closing question says the backup was restored only when every file was; otherwise it
// lists what was not. What killed runs left in the temporary directory and in the
// messenger's folders is removed first.
RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs);
