#pragma once

#include "restore/KeptFolders.h"
#include "restore/ReplacedFiles.h"

#include <cstdint>
#include <string>
#include <vector>

// The folders in which Brimvel and kiv keep files for the user: what a restore or an
// undo replaced, what an interrupted run left behind, what a restore could not place.
inline const std::vector<std::string> KeptFolderPrefixes{ReplacedFolderPrefix, ReplacedByUndoPrefix,
                                                         ReplacedByResumePrefix, FinishedKeptFolderPrefix,
                                                         "Brimvel files not restored "};

struct KeptFolder {
    std::string path;
    // What its name says of it: the prefix without its trailing blank.
    std::string kind;
    // The date and time its name carries, as written there.
    std::string date;
    std::uint64_t bytes = 0;
    // From its restore journal: "interrupted", "complete", "undone"; "kept" without one.
    std::string state;
};

// The kept folders directly inside each of the parents (missing parents are passed
// over, a parent named twice is read once), in name order within each parent; links
// are not followed.
std::vector<KeptFolder> ListKeptFolders(const std::vector<std::string>& parents);

// The parents a user's kept folders are in: the default one (Brimvel in the documents
// folder) and the parent of each folder given (those the settings remember).
std::vector<std::string> KeptFolderParents(const std::vector<std::string>& remembered);
