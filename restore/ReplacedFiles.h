#pragma once

#include "platform/FileNameOrder.h"
#include "restore/Placement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a restore replaces is kept first, into a new folder "Replaced by restore
// YYYY-MM-DD HH.MM.SS" that mirrors the installation's layout ("2000a\12345678.dat",
// "Chats\Alice.txt"), with a journal of what the restore was to place: as a second name
// of the old bytes where the volume allows (placing renames the new file over the
// target, which leaves the old bytes to the kept name alone), else as a flushed copy.
// Nothing is placed before every kept file is complete, so a restore killed at any
// moment can be undone from the folder, and a finished one too.

inline const std::string ReplacedFolderPrefix = "Replaced by restore ";
// An undo and a resume are restores too: what they replace that the user changed since
// the restore is kept first, in a folder of this name beside the restore's.
inline const std::string ReplacedByUndoPrefix = "Replaced by undo ";
inline const std::string ReplacedByResumePrefix = "Replaced by resume ";
inline const std::string JournalName = "restore journal.txt";
// Inside a kept folder: the files an undo took away because the restore had made them.
inline const std::string RemovedByUndoFolder = "Removed by undo";

// What the journal of a kept folder says.
struct RestoreJournal {
    std::string archive;
    std::string installation;
    // Below the installation: targets the restore replaces (their old bytes kept) and
    // targets it makes new.
    std::vector<std::string> replaced;
    std::vector<std::string> added;
    // What the restore places at each target it replaces, as PlacedBytes tells it;
    // journals of older releases have none, and every file is then taken as changed.
    std::map<std::string, std::string, FileNameLess> placedBytes;
    // The messenger folders the restore makes, which an undo removes again when empty.
    std::vector<std::string> madeFolders;
    // The work that kept the folder: a restore, or an undo or a resume (whose folders hold
    // what they replaced that had changed since the restore).
    enum class Kind { Restore, Undo, Resume } kind = Kind::Restore;
    // Of an undone restore: the folder its undo kept changed files in; empty when none.
    std::string undoneBy;
    enum class State { Placing, Complete, Undone } state = State::Placing;
};

// Writes the journal into the folder, replacing the one there, flushed to the disk.
// Raises Exception with the reason.
void WriteJournal(const std::string& folder, const RestoreJournal& journal);
// False when the folder holds no journal that can be read.
bool ReadJournal(const std::string& folder, RestoreJournal& journal);

// "Brimvel" in the user's documents folder; empty when the system names none.
std::string DefaultKeepParent();

// A new folder "<prefix><time>" in parent (made when missing). Raises Exception with the
// reason.
std::string NewKeepFolder(const std::string& parent, const std::string& prefix = ReplacedFolderPrefix);
// Keeps every target of the plan that the restore replaces and the folder does not hold
// yet (a target kept by an earlier run holds its old bytes there), and writes the
// journal of the plan, with what each target is to hold and the folders to be made.
// A target an earlier, interrupted run recorded that the user changed since is kept in a
// folder "Replaced by resume <time>" beside, with its own journal: changedKeptIn, made
// at the first such file. Returns the targets another program holds open, which could
// not be read: they are not recorded, and a call again tries them again. Raises
// Exception with the reason when a copy cannot be made (no room, refused).
std::vector<std::string> KeepReplacedFiles(const PlacementRun& run, const std::string& folder, const std::string& archive,
                                           std::string& changedKeptIn);
// Keeps the current bytes of the files (paths below the installation) in the folder, in
// the installation's layout, as KeepReplacedFiles keeps them, adding each to kept. Returns the files another
// program holds open, which were not copied. Raises Exception when a copy cannot be made.
std::vector<std::string> KeepCurrentFiles(const std::string& installation, const std::vector<std::string>& relatives,
                                          const std::string& folder, std::vector<std::string>& kept);

// The bytes the kept copies of a plan would take.
std::uint64_t BytesToKeep(const PlacementRun& run);
// A target's path below the installation ("2000a\12345678.dat").
std::string BelowInstallation(const std::string& target, const std::string& installation);

// The kept folders in parent whose restore neither completed nor was undone.
std::vector<std::string> InterruptedRestores(const std::string& parent);
// The same in parent and wherever else the user settings record a restore placing files
// (a restore kept its files in a folder of the user's choice); records of restores since
// finished or undone, or of folders gone, are dropped.
std::vector<std::string> UnfinishedRestores(const std::string& parent);
