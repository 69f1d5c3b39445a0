/*
 * Lists a folder's direct entries for callers that open them by name, with one branch per system:
 * Windows walks a "*" search, the others a std::filesystem iterator. Each branch keeps only real
 * files and folders, leaving out links and, on Windows, names outside the code page.
 */
#include "platform/FolderListing.h"

#include "platform/FileNames.h"

#ifdef _WIN32
#include "platform/DirectoryEnumeration.h"
#else
#include <filesystem>
#include <system_error>
#endif

#ifdef _WIN32

std::vector<FolderListEntry> ListFolder(const std::string& folder) {
    std::vector<FolderListEntry> entries;
    DirectoryEnumeration search(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = search.HasEntry(); more; more = search.Next()) {
        const DirectoryEntry& entry = search.Entry();
        // A reparse point covers a linked folder and a linked file alike, so neither is listed.
        if (entry.name == "." || entry.name == ".." || !entry.nameFitsCodePage || entry.IsReparsePoint()) continue;
        entries.push_back({entry.name, entry.IsDirectory()});
    }
    return entries;
}

#else

namespace fs = std::filesystem;

std::vector<FolderListEntry> ListFolder(const std::string& folder) {
    std::vector<FolderListEntry> entries;
    std::error_code error;
    // An error in opening or in moving to the next entry ends the walk, and the entries gathered
    // before it are returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        // symlink_status looks at the link itself, so a link to a folder is skipped here; pipes,
        // sockets and devices fail both tests below.
        if (statusError || fs::is_symlink(status)) continue;
        if (fs::is_directory(status) || fs::is_regular_file(status))
            entries.push_back({it->path().filename().string(), fs::is_directory(status)});
    }
    return entries;
}

#endif
