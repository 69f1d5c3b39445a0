#pragma once

#include <string>
#include <vector>

// A file (or a linked folder) that a backup did not carry, with the reason in words for
// the user.
struct LeftOutOfBackup {
    std::string path;
    std::string reason;
};

inline const std::string SameNameCollectedLaterReason =
    "a file of the same name collected later is backed up instead (an archive holds one file per name)";
inline const std::string ManifestLookAlikeReason =
    "its name is that of the backup's restore instructions (restore.ini, restorebuf.TMP)";
inline const std::string LinkedFolderReason =
    "it is a link to another folder, and links are not followed";
