#pragma once

#include "archive/Unpacker.h"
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
inline const std::array<std::string, 7> RestoreSections = {"Chats", "UIN", "2000a", "NewDB", "DBase", "Db99b", "Bookmark"};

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
    std::vector<MemberProblem> notExpanded;
    std::vector<PlacementFailure> notPlaced;
    bool failed = false;  // ended by an unexpected error
};

// Actions > Restore Backup: expands the chosen archive into TempDirectory and places
// the files its manifest names into the messenger's folders below ICQDirectory, then
// offers to start the messenger.
RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs);
