#pragma once

#include <string>
#include <vector>

// Removes from the folder (not below it) every file and folder that a run of this
// program made and left behind when it was killed: only names that carry the mark of a
// process that no longer runs (see ProcessMark.h), with all a folder of them holds.
// Links are removed, never followed. Returns the paths removed; a folder that cannot be
// read yields none.
std::vector<std::string> RemoveLeftovers(const std::string& folder);
// RemoveLeftovers for each folder in turn.
std::vector<std::string> RemoveLeftovers(const std::vector<std::string>& folders);
