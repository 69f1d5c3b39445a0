#pragma once

#include <string>
#include <vector>
#include <vector>

// A file (or a linked folder) that a backup did not carry, with the reason in words for
// the user.
struct LeftOutOfBackup {
    std::string path;
    std::string reason;
    // Left out by design, so that the backup is complete without it: a linked folder, or
    // a database superseded by the same-named one of a later-visited database folder
    // (the newest release's copy).
    bool intended = false;
};

// True when a file the backup should carry is missing from it.
inline bool AnyFileMissing(const std::vector<LeftOutOfBackup>& leftOut) {
    for (const LeftOutOfBackup& file : leftOut)
        if (!file.intended) return true;
    return false;
}

inline const std::string SameNameCollectedLaterReason =
    "a file of the same name collected later is backed up instead (an archive holds one file per name)";
inline const std::string ManifestLookAlikeReason =
    "its name is that of the backup's restore instructions (restore.ini, restorebuf.TMP)";
inline const std::string LinkedFolderReason =
    "it is a link to another folder, and links are not followed";
