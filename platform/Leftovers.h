#pragma once

#include <string>
#include <vector>

// What runs of this program that were killed left behind, and the proof that it is ours.
// A name alone is no proof: a user's file may happen to look like one of our names, and
// it must never be removed for that. So beside the name (the mark of a process of this
// system that no longer runs, see ProcessMark.h) each kind of leftover must show our own
// format before it goes:
// - a file must be an archive begun (it starts with the archive's magic bytes) or empty;
// - a folder must hold nothing but files marked by the same process (the private folder
//   a partial copy is written in beside its target), or carry our seal (SealPrivateFolder);
// - a lock file must begin with our words and be held by no run.
// Links are removed, never followed. The system's temporary directory holds no user's
// files: there the mark of a process that no longer runs is proof enough.

// Removes from the folder (not below it) every leftover that proves to be ours, with all
// a folder of them holds. Returns the paths removed; a folder that cannot be read yields none.
std::vector<std::string> RemoveLeftovers(const std::string& folder);
// RemoveLeftovers for each folder in turn.
std::vector<std::string> RemoveLeftovers(const std::vector<std::string>& folders);
// Removes from the system's temporary directory every entry marked by a process of this
// system that no longer runs, and every lock file no run holds.
std::vector<std::string> RemoveTemporaryLeftovers(const std::string& temporaryDirectory);

// Marks a private folder as ours, for a folder whose files have names of the user's (an
// export being written): a file in it named as the folder, that begins with our words.
// Raises FileError when it cannot be written.
void SealPrivateFolder(const std::string& folder);
// Takes the seal away again, before the folder takes a name of the user's.
void UnsealPrivateFolder(const std::string& folder);
