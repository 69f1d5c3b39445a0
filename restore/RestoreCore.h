#pragma once

#include "archive/Unpacker.h"
#include "messenger/Installation.h"
#include "restore/Placement.h"
#include "restore/WholeDatabases.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CancelRequest;
class Dialogs;
class HeldFilesPolicy;
class ProgressBar;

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
    // The kept folder of an interrupted restore of the same archive, taken up again.
    std::string resumeFolder;
};

// How one restore ended.
struct RestoreOutcome {
    // The installation folder restored into.
    std::string installation;
    // Another restore, resume or undo was working in the installation: who it is. Nothing
    // was done.
    std::string otherRestore;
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
    // The stopped restore had changed the installation (or took up one that had).
    bool changedBeforeCancel = false;
    // Members the manifest does not name: expanded, but put nowhere.
    std::vector<std::string> notNamed;
    // Manifest entries that name no member of the backup, as "section: name".
    std::vector<std::string> notInBackup;
    // Files of the backup left out because it does not carry the other file of their database.
    std::vector<HalfDatabase> halfDatabases;
    // Databases some files of which could not be placed; the others were put back.
    std::vector<BrokenDatabase> brokenDatabases;
    // The extraction folder, kept because it still holds files that were not placed.
    std::string keptFolder;
    // Where the files the restore replaced were kept; empty when none were replaced.
    std::string keptReplacedIn;
    // Where a resume kept the files the user changed since the restore was interrupted,
    // before it replaced them; empty when none had changed.
    std::string changedKeptIn;
    // Why they could not be kept, and whether the restore stopped for it.
    std::string notKeptReason;
    bool stoppedUnkept = false;
    bool failed = false;  // ended by an unexpected error
    std::string failure;  // what that error was

    // Every member was expanded and put in place, and every manifest entry found its member.
    bool Complete() const {
        return unpacked && !noManifest && !aborted && !cancelled && !failed && !stoppedUnkept && notExpanded.empty() &&
               notPlaced.empty() && notNamed.empty() && notInBackup.empty() && halfDatabases.empty() && brokenDatabases.empty();
    }
};

// The messenger installation a restore places into: its folder, without a trailing
// backslash, and the database layout its files are placed for.
struct RestoreInstallation {
    std::string folder;
    DatabaseLayout layout;
};

// One restore to make: the archive (a full path) into the installation.
struct RestoreJob {
    std::string archive;
    RestoreInstallation installation;
    // The system's folder for temporary files, ending with a backslash: the archive is
    // expanded into a private folder made there.
    std::string temporaryRoot;
    RestoreChoices choices;
    // The caller holds the installation's lock (InstallationLock) already.
    bool installationLocked = false;
};

// What a restore works with besides its job, given by the window or by kiv.
struct RestoreTools {
    ProgressBar& bar;
    // Asked at each file from the expansion on: a request stops the restore.
    CancelRequest& cancel;
    // Settles the files another program holds open.
    HeldFilesPolicy& heldFiles;
    // For the one question the work itself may ask: whether to replace files that could
    // not be kept (WhenNotKept::Ask).
    Dialogs& dialogs;
    // Called once the files are about to be placed.
    std::function<void()> placingBegins;
    // Called with the folder of the replaced files that Undo Last Restore takes.
    std::function<void(const std::string&)> keptFolderMade;
};

// Expands the archive into a new private folder inside the job's temporary root, plans
// where the files its manifest names go in the messenger's folders below the job's
// installation, for its layout, keeps a copy
// of every file it will replace (a target already holding the same bytes is left alone)
// and places the files. When the copies cannot be kept nothing is placed unless the
// choices say so. The files of one database are placed whole or not at all. Files held
// open are handed to the tools' policy. The folder is removed afterwards unless it still
// holds files that were not placed; then it is kept under a name of the user's
// (keptFolder). What killed runs left in the temporary directory and in the messenger's
// folders is removed first. While another restore, resume or undo works in the installation
// nothing is done (otherRestore). A stop requested from the expansion on takes back what was
// placed (the replaced files from their kept copies, the new ones taken away) and its
// folders go. Every failure, of any kind, ends in the outcome, each file that could not
// be placed with the system's words; nothing is told here, and nothing asked but the
// questions of the tools. The process's current folder is left alone.
RestoreOutcome RunRestore(const RestoreJob& job, RestoreTools& tools);

// A file of the backup that did not reach its place, and why.
struct NotRestoredFile {
    std::string file;
    std::string reason;
};
// The outcome's members not expanded, placements that failed, members the manifest does
// not name, manifest entries without a member ("section: name") and the files of a
// database whose other file the backup does not carry.
std::vector<NotRestoredFile> NotRestoredFiles(const RestoreOutcome& outcome);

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
// Shows nothing: an archive with nothing to place is told by TellNothingToPlace.
RestorePreview PreviewRestore(const RestoreJob& job, ProgressBar& bar);

