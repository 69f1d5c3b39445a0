#pragma once

#include <string>
#include <utility>

// Why the packer left a listed file out of the archive.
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
};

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
