#include "platform/FolderTree.h"

#include "platform/FileNames.h"

#ifdef _WIN32
#include "platform/DirectoryEnumeration.h"
#else
#include <filesystem>
#include <system_error>
#endif

#ifdef _WIN32

bool RemoveFolderTree(const std::string& folder) {
    DirectoryEnumeration entries(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = JoinPath(folder, entry.name);
        if (entry.IsDirectory() && !entry.IsReparsePoint()) {
            RemoveFolderTree(path);
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A linked folder goes as a folder without looking inside.
            if (!RemoveFile(path)) RemoveEmptyDirectory(path);
        }
    }
    return RemoveEmptyDirectory(folder);
}

#else

// remove_all removes links themselves, never what they point at.
bool RemoveFolderTree(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error;
}

#endif
