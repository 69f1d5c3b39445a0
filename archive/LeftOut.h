#pragma once

#include <string>
#include <utility>

// Why a file was left out of an archive: by the packer, or by the backup that collects
// the files to pack.
enum class LeftOutReason {
    Missing,               // no such file
    Unreadable,            // could not be opened or read (detail: the system's text)
    NoTempDirectory,       // the system gives no directory for the staging copies
    LaterFileSameName,     // a later file of the list has the same bare name
    ManifestName,          // named like the manifest, which takes that member name
    HeldOpen,              // another program holds it open (sharing or lock violation)
    TooLarge,              // 2 GiB or more: sizes in the archive are 32-bit signed
    NotStaged,             // its staging copy could not be written (detail: the system's text)
    NameNotRepresentable,  // the name has no member name (detail: the name codec's reason)
    NotRegularFile,        // a folder, a pipe or a device
    IsTheArchive,          // the archive being written itself
    OwnWorkFile,           // a file of this program's own work, by its name (a partial copy, a lock file)
    // Left out by a backup:
    DatabaseCollectedLater,  // a database file of the same name, from a later-visited folder, is carried
    ManifestLookAlike,       // named like the backup's restore instructions
    LinkedFolder,            // a linked folder, which is not followed
    PartnerLeftOut,          // the other file of its database was left out (detail: that file)
};

// Left out by design, so that the backup is complete without it: a linked folder, or a
// database superseded by the same-named one of a later-visited database folder (the
// newest release's copy).
inline bool LeftOutByDesign(LeftOutReason reason) {
    return reason == LeftOutReason::DatabaseCollectedLater || reason == LeftOutReason::LinkedFolder;
}

struct LeftOutFile {
    LeftOutFile(std::string path, LeftOutReason reason, std::string detail = std::string())
        : path(std::move(path)), reason(reason), detail(std::move(detail)) {}

    std::string path;
    LeftOutReason reason;
    // The system's or the name codec's own words, where the reason has them.
    std::string detail;
};

std::string DescribeLeftOutReason(LeftOutReason reason);
// The reason followed by its detail, for the user.
std::string DescribeLeftOut(const LeftOutFile& file);
