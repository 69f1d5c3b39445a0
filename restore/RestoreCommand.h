#pragma once

#include "archive/Unpacker.h"
#include "messenger/Installation.h"
#include "restore/Placement.h"
#include "restore/WholeDatabases.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Dialogs;
class HeldFilesPolicy;
class ProgressBar;
class WindowState;

inline const std::string OpenDialogTitle = "Please select your backup file:";
inline const std::string OpenDialogFilter = "KIV Files (*.kiv)|*.kiv";

// The manifest sections a restore places, in this order: a later section's file
// replaces an earlier one's of the same name in a shared folder.
inline const std::array<std::string, 7> RestoreSections = FoldersInOrder<7>(&MessengerFolderPlaces::restoreSection);

// What the user chose for a restore beyond the archive.
struct RestoreChoices {
    // The folder that receives the folder of replaced files; empty for "Brimvel" in the
    // user's documents folder.
    std::string keepParent;
    // When the files to be replaced cannot be kept: ask (the window), stop, or replace
    // them for good all the same.
    enum class WhenNotKept { Ask, Stop, ReplaceAnyway } whenNotKept = WhenNotKept::Ask;
    // The layout to assume instead of the registry's.
    std::optional<DatabaseLayout> layout;
    // The kept folder of an interrupted restore of the same archive, taken up again.
    std::string resumeFolder;
    // What to do about files another program holds open; null for asking the user.
    HeldFilesPolicy* heldFiles = nullptr;
};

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
    // A restore kept the files it replaced in this folder: the one "Undo Last Restore" takes.
    virtual void RememberKeptFolder(const std::string&) {}
};

// How one run of the restore command ended, for callers that want more than the dialogs.
struct RestoreOutcome {
    bool unpacked = false;
    // Why the archive could not be expanded, when it was not: the member the extraction
    // stopped at and the cause in the system's words.
    std::string unpackFailure;
    // The archive brought no restore instructions: nothing was placed.
    bool noManifest = false;
    std::vector<MemberProblem> notExpanded;
    // The targets written.
    std::vector<std::string> placed;
    std::vector<PlacementFailure> notPlaced;
    // The user chose Abort when files were held open: what was placed stays placed.
    bool aborted = false;
    // The user stopped the restore: what it had placed was taken back, except notPutBack.
    bool cancelled = false;
    std::vector<std::string> notPutBack;
    // Members the manifest does not name: expanded, but put nowhere.
    std::vector<std::string> notNamed;
    // Manifest entries that name no member of the backup, as "section: name".
    std::vector<std::string> notInBackup;
    // Databases some files of which could not be placed; the others were put back.
    std::vector<BrokenDatabase> brokenDatabases;
    // The extraction folder, kept because it still holds files that were not placed.
    std::string keptFolder;
    // Where the files the restore replaced were kept; empty when none were replaced.
    std::string keptReplacedIn;
    // Why they could not be kept, and whether the restore stopped for it.
    std::string notKeptReason;
    bool stoppedUnkept = false;
    bool failed = false;  // ended by an unexpected error

    // Every member was expanded and put in place, and every manifest entry found its member.
    bool Complete() const {
        return unpacked && !noManifest && !aborted && !cancelled && !failed && !stoppedUnkept && notExpanded.empty() &&
               notPlaced.empty() && notNamed.empty() && notInBackup.empty() && brokenDatabases.empty();
    }
};

// Actions > Restore Backup: expands the chosen archive into a new private folder inside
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

// A file of the backup that did not reach its place, and why.
struct NotRestoredFile {
    std::string file;
    std::string reason;
};
// The outcome's members not expanded, placements that failed, members the manifest does
// not name and manifest entries without a member ("section: name").
std::vector<NotRestoredFile> NotRestoredFiles(const RestoreOutcome& outcome);

// The restore of an archive chosen already: RestoreBackup1Click after its open dialog,
// and a restore taken up again.
RestoreOutcome RestoreArchive(const std::string& archive, const RestoreChoices& choices, RestoreView& view,
                              WindowState& window, Dialogs& dialogs);

// What a restore would do, file by file, without changing anything of the installation.
struct RestorePreview {
    struct File {
        std::string target;
        TargetState state;
        std::uint64_t oldSize;
        std::uint64_t newSize;
    };
    std::vector<File> files;
    // What would be left out: members not expanded or not named, entries without members.
    RestoreOutcome outcome;
    std::uint64_t bytesToKeep = 0;
};
RestorePreview PreviewRestore(const std::string& archive, const RestoreChoices& choices, ProgressBar& bar,
                              Dialogs& dialogs);

// At start: each restore found interrupted in the folder of kept files (that of the
// window's default) is offered to be finished (when it went into ICQDirectory) and
// otherwise undone; No, or a closed box, leaves it as it is for the next start.
void OfferToFinishInterruptedRestores(const std::string& keepParent, RestoreView& view, WindowState& window,
                                      Dialogs& dialogs);
