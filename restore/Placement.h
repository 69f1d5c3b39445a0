#pragma once

#include "platform/FileIdentity.h"
#include "restore/FilePlacement.h"
#include "platform/FileNameOrder.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CancelRequest;
class Dialogs;
class HeldFilesPolicy;
class ManifestReader;
class ProgressBar;

// A file of the manifest that could not be copied or moved into place.
struct PlacementFailure {
    std::string source;
    std::string target;
    bool copy = false;
    // Why, in the system's words ("Access is denied.") or, where no call of the system
    // failed, in ours.
    std::string reason;
};
// What was tried and why it failed: "could not be moved into place: Access is denied."
std::string PlacementFailureReason(const PlacementFailure& failure);
// The system's words for a file another program holds open.
std::string HeldOpenReason();

// A copy or move refused because another program (normally the running messenger) holds
// a file open; it can be tried again once that program has let go.
struct HeldPlacement {
    std::string source;
    std::string target;
    bool copy;
    // The system's words for the refusal, once it was refused.
    std::string reason = std::string();
};

// One entry of the manifest: the file name it gives, under its section.
struct ManifestEntry {
    std::string section;
    std::string name;
};

// What placing a file does to its target.
enum class TargetState {
    New,        // no file was there
    Replaces,   // a file with other bytes was there
    Unchanged,  // a file with the same bytes is there: nothing needs doing
};

// One copy or move a restore's plan holds.
struct PlannedPlacement {
    HeldPlacement placement;
    std::string section;
    TargetState state = TargetState::New;
    // New as one listing of its folder told (the name is there in no case): it is made
    // without looking the name up again.
    bool listedNew = false;
};

// The database layout the placement assumes, as the version probes would tell it.
struct DatabaseLayout {
    bool is99b = false;
    bool is2000a = false;
};
// The layout the version probes tell of the registered messenger; a probe that fails is
// reported through the dialogs and counts as a marker not there.
DatabaseLayout ProbedLayout(Dialogs& dialogs);

// The members a restore expanded, by name, each with the path of its file.
using ExpandedMembers = std::map<std::string, std::string, FileNameLess>;

// One restore's placement across its sections: where it takes the files from, where it
// puts them, and what became of them.
struct PlacementRun {
    // The messenger's installation folder the files go into, without a trailing separator.
    std::string installation;
    // The folder the archive was expanded into, without a trailing separator.
    std::string sourceFolder;
    // The members just expanded and where they are: a value naming any other file is
    // passed over.
    ExpandedMembers expanded;
    std::vector<PlacementFailure> failures;
    // Collected without a message, for one question when every section has been placed.
    std::vector<HeldPlacement> held;
    // The targets written, in order.
    std::vector<std::string> placed;
    // Copy-to-all sources kept because a copy of them is still missing.
    std::vector<std::string> keptCopySources;
    // The installation's database layout, which decides the folders of the database sections.
    DatabaseLayout layout;
    // What the sections' files are to become, in placing order (each member named once:
    // a second entry of a name is passed over), and the folders the sections place into
    // (made before anything is placed).
    std::vector<PlannedPlacement> planned;
    std::set<std::string, FileNameLess> plannedFolders;
    // The planned folders PlacePlanned made, in order: none was there before.
    std::vector<std::string> madeFolders;
    // Whether PlacePlanned removes the sources no placement needs any more (the files
    // expanded for a restore), or leaves them (the kept copies an undo puts back).
    bool removeSourcesAfter = true;
    // Placed files are flushed to the disk before they take their names, or all together
    // by the caller afterwards (FlushPlaced): only where what they replace is kept.
    Flush flush = Flush::BeforeRename;
    // The archive being restored, which no placement may replace.
    FileIdentity archive;
    // The members the manifest named.
    std::set<std::string, FileNameLess> named;
    // Manifest entries that name no member just expanded.
    std::vector<ManifestEntry> notInBackup;
    // Asked before each planned placement: a request stops the placing there (cancelled).
    CancelRequest* cancel = nullptr;
    bool cancelled = false;
    // Shows which planned placement of how many is at hand, under the name of the phase.
    ProgressBar* bar = nullptr;
    std::string phase = "Placing";
};

// Why a placement onto the archive being restored is refused.
inline const std::string ReplacesTheArchive = "it is the backup being restored, which it would replace";

// True for the sections of the new database layouts: "2000a", "Db99b" and "NewDB"
// (the first three entries of DatabaseFolders), compared exactly.
bool IsNewDatabaseSection(const std::string& section);

// Plans the placing of every file named in one manifest section below the run's
// installation: copied into all four database folders for a new-layout section of a 99b
// layout, moved into one folder otherwise. Nothing is placed yet: the section's copies
// and moves join the run's plan (PlacePlanned carries it out); only members the run
// names are planned, the names of the others are collected. The run's form of the
// placement routine.
void TovekMoveFile(const std::string& section, const ManifestReader& manifest, PlacementRun& run);

// Places every file named in one manifest section at once, from the source folder into
// its folder below the installation, the version probes asked for the layout: the
// placement routine as it works outside a run. A copy-to-all source is removed once all
// four copies are in place, and kept otherwise. Each failed copy or move is shown once
// the section is done, one message each, with the system's words. Nothing escapes: an
// unexpected failure is reported and ends the section.
void PlaceSectionNow(const std::string& section, const ManifestReader& manifest, const std::string& installation,
                     const std::string& sourceFolder, Dialogs& dialogs);

// Finds out, for each planned placement, what it does to its target (every name is
// planned once, so no two placements share a target), from one listing of each target
// folder: names match as Windows matches them, and a target found in another case takes
// the spelling it has there. Reads an existing target only where its size is the new one's.
void ClassifyPlanned(PlacementRun& run);
// True when a placement of the plan replaces an existing file with other bytes.
bool ReplacesAny(const PlacementRun& run);
// Carries out the plan in order: makes the planned folders, passes over unchanged
// targets, places the others (files held open by another program collected
// in the run, other failures recorded there; the archive itself, held open by the caller,
// never replaced). Shows nothing. Expanded files no longer needed are removed. A request
// to stop ends it before the next placement, the sources left where they are.
void PlacePlanned(PlacementRun& run);
// Flushes every file the run placed; false when one could not be flushed.
bool FlushPlaced(const PlacementRun& run);
// True when the two files hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b);

// Tries the held placements again, each once: what is still held stays held, other
// failures are recorded. A copy-to-all source whose last copy is now in place is removed.
void RetryHeldPlacements(PlacementRun& run);
// One decision of the policy for every file held open ("...could not be " + failedTo),
// taken again after each Retry that leaves some held. False on Abort.
bool SettleHeldFiles(PlacementRun& run, HeldFilesPolicy& heldFiles, const std::string& failedTo);
// The held placements are given up: recorded as failures, their sources kept.
void GiveUpHeldPlacements(PlacementRun& run);
