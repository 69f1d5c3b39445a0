#pragma once

#include "archive/LeftOut.h"

#include <vector>

// The backup's own reasons for leaving a file out, beside the packer's.
namespace LeftOutReason {
// Left out by design, so that the backup is complete without it: a database superseded by
// the same-named one of a later-visited database folder (the newest release's copy), or a
// linked folder.
inline constexpr LeftOutCause DatabaseCollectedLater{
    "a file of the same name collected later is backed up instead (an archive holds one file per name)", true};
inline constexpr LeftOutCause LinkedFolder{"it is a link to another folder, and links are not followed", true};
// Named like the backup's restore instructions.
inline constexpr LeftOutCause ManifestLookAlike{
    "its name is that of the backup's restore instructions (restore.ini, restorebuf.TMP)"};
// The other file of its database was left out (detail: that file).
inline constexpr LeftOutCause PartnerLeftOut{"a database is of use only whole, and the other file of this one was left out"};
// The packer's HeldOpen as a backup meets it: in the messenger's folders the program that
// holds a file open is most likely the messenger itself.
inline constexpr LeftOutCause HeldOpenInInstallation{"another program (such as a running ICQ) holds the file open"};
}  // namespace LeftOutReason

// True when a file the backup should carry is missing from it.
inline bool AnyFileMissing(const std::vector<LeftOutFile>& leftOut) {
    for (const LeftOutFile& file : leftOut)
        if (!file.reason.byDesign) return true;
    return false;
}
