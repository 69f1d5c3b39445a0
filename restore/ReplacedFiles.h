#pragma once

#include "restore/Placement.h"

#include <cstdint>
#include <string>
#include <vector>

// What a restore replaces is kept first: copied, flushed, into a new folder
// "Replaced by restore YYYY-MM-DD HH.MM.SS" that mirrors the installation's layout
// ("2000a\12345678.dat", "Chats\Alice.txt"), with a journal of what the restore was to
// place. Nothing is placed before every kept copy is complete, so a restore killed at any
// moment can be undone from the folder, and a finished one too.

inline const std::string ReplacedFolderPrefix = "Replaced by restore ";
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
    enum class State { Placing, Complete, Undone } state = State::Placing;
};

// Writes the journal into the folder, replacing the one there, flushed to the disk.
// Raises Exception with the reason.
void WriteJournal(const std::string& folder, const RestoreJournal& journal);
// False when the folder holds no journal that can be read.
bool ReadJournal(const std::string& folder, RestoreJournal& journal);

// "Brimvel" in the user's documents folder; empty when the system names none.
std::string DefaultKeepParent();

// A new folder "Replaced by restore <time>" in parent (made when missing). Raises
// Exception with the reason.
std::string NewKeepFolder(const std::string& parent);
// Keeps every target of the plan that the restore replaces and the folder does not hold
// yet (a target kept by an earlier run holds its old bytes there), and writes the
// journal of the plan. Returns the targets another program holds open, which could not
// be read: they are not recorded, and a call again tries them again. Raises Exception
// with the reason when a copy cannot be made (no room, refused).
std::vector<std::string> KeepReplacedFiles(const PlacementRun& run, const std::string& folder, const std::string& archive);

// The bytes the kept copies of a plan would take.
std::uint64_t BytesToKeep(const PlacementRun& run);
// A target's path below the installation ("2000a\12345678.dat").
std::string BelowInstallation(const std::string& target, const std::string& installation);

// The kept folders in parent whose restore neither completed nor was undone.
std::vector<std::string> InterruptedRestores(const std::string& parent);
