#pragma once

#include "restore/Placement.h"

#include <string>
#include <vector>

class HeldFilesPolicy;
class ProgressBar;

// Takes back what a stopped restore placed, so that the installation is as it was before
// it: with the restore's kept folder (its copies of every file it replaced, and its
// journal) the way an undo does, every replaced file from its copy and every new file
// moved into the folder; without one (it replaced nothing) the files the run made new
// are removed, and a file it replaced without keeping a copy cannot be put back. The
// folders the run made go where they are empty. Files held open are settled by the
// policy. Returns the targets that could not be put back as they were.
std::vector<std::string> TakeBackPlacement(const PlacementRun& run, const std::string& keptFolder, ProgressBar& bar,
                                           HeldFilesPolicy& heldFiles);

// True when the run changed a file of the installation: placed one that was new or
// replaced one.
bool PlacedAnyChange(const PlacementRun& run);
