#pragma once

#include "restore/Placement.h"

#include <string>
#include <vector>

// The files of one database (its ".idx" and ".dat", and any other file of the same name
// before the extension in the same database folder) are only of use together: a restore
// that could place some of them but not the others puts those back as they were.

// One database the restore could not place whole.
struct BrokenDatabase {
    // The files that could not be placed, and those put back to their old state.
    std::vector<std::string> notPlaced;
    std::vector<std::string> putBack;
    // Files placed that could not be put back (no kept copy, or the copy failed).
    std::vector<std::string> leftNew;
};

// Goes through the run's databases once every placement has settled; a placed file of a
// broken database gets its kept copy back from keptFolder (where it replaced a file) or
// is removed (where it was new). Returns the databases that were broken.
std::vector<BrokenDatabase> PutBackBrokenDatabases(PlacementRun& run, const std::string& keptFolder);

// A file of the backup left out of a restore because the backup does not carry the other
// file of its database (an archive written while one of them could not be read).
struct HalfDatabase {
    // "section: name", as the manifest names it, and the name of the missing file.
    std::string entry;
    std::string partner;
};

// Takes out of the run's plan the ".dat" or ".idx" of every database whose other file the
// backup does not carry: placed beside the installation's own other file it would make a
// database whose index does not match its data. Folders planned for nothing else are
// not made. Returns what was left out, each member once.
std::vector<HalfDatabase> LeaveOutHalfDatabases(PlacementRun& run);
