#pragma once

#include <string>
#include <string_view>
#include <utility>

// Why a file was left out of an archive, in words for the user. byDesign: the archive is
// complete without it, as the command that chose the files meant it to be.
struct LeftOutCause {
    const char* words;
    bool byDesign = false;
};

inline bool operator==(const LeftOutCause& a, const LeftOutCause& b) { return std::string_view(a.words) == b.words; }
inline bool operator!=(const LeftOutCause& a, const LeftOutCause& b) { return !(a == b); }

// The packer's reasons. A command that chooses the files to pack adds reasons of its own
// to this namespace, beside its code.
namespace LeftOutReason {
inline constexpr LeftOutCause Missing{"the file does not exist"};
// Detail: the system's text.
inline constexpr LeftOutCause Unreadable{"the file could not be read"};
// The system gives no directory for the staging copies.
inline constexpr LeftOutCause NoTempDirectory{"the system gives no directory for temporary files"};
inline constexpr LeftOutCause LaterFileSameName{"a later file has the same name, and an archive holds one file per name"};
// Named like the manifest, which takes that member name.
inline constexpr LeftOutCause ManifestName{"its name is that of the restore manifest"};
// A sharing or lock violation.
inline constexpr LeftOutCause HeldOpen{"another program holds the file open"};
// Sizes in the archive are 32-bit signed.
inline constexpr LeftOutCause TooLarge{"the file is too large for an archive (2 GiB or more)"};
// Its staging copy could not be written. Detail: the system's text.
inline constexpr LeftOutCause NotStaged{"the file could not be staged"};
// The name has no member name. Detail: the name codec's reason.
inline constexpr LeftOutCause NameNotRepresentable{"the file's name cannot be written in the archive"};
inline constexpr LeftOutCause NotRegularFile{"it is not a regular file (a folder, a pipe or a device)"};
inline constexpr LeftOutCause IsTheArchive{"it is the archive being written"};
// A partial copy or a lock file, by its name.
inline constexpr LeftOutCause OwnWorkFile{
    "its name marks it as a file of Brimvel's own work (a partial copy or a lock file), not your data"};
}  // namespace LeftOutReason

struct LeftOutFile {
    LeftOutFile(std::string path, LeftOutCause reason, std::string detail = std::string())
        : path(std::move(path)), reason(reason), detail(std::move(detail)) {}

    std::string path;
    LeftOutCause reason;
    // The system's or the name codec's own words, where the reason has them.
    std::string detail;
};

inline std::string DescribeLeftOutReason(const LeftOutCause& reason) { return reason.words; }
// The reason followed by its detail, for the user.
inline std::string DescribeLeftOut(const LeftOutFile& file) {
    const std::string reason = DescribeLeftOutReason(file.reason);
    return file.detail.empty() ? reason : reason + ": " + file.detail;
}
