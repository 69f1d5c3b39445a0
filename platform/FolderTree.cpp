/*
 * Removes, tests and renames folders: on Windows through a directory search and Win32 calls,
 * elsewhere through std::filesystem and POSIX calls.
 */
#include "platform/FolderTree.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"

#ifdef _WIN32
#include "platform/DirectoryEnumeration.h"
#else
#include "platform/SystemHandles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#endif

#ifdef _WIN32

bool RemoveFolderTree(const std::string& folder) {
    DirectoryEnumeration entries(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = JoinPath(folder, entry.name);
        // Only a real folder is entered; a linked one falls to the else branch and goes as a link.
        if (entry.IsDirectory() && !entry.IsReparsePoint()) {
            RemoveFolderTree(path);
        } else {
            // Clears read-only and similar attributes, which would make the delete fail.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A linked folder goes as a folder without looking inside.
            if (!RemoveFile(path)) RemoveEmptyDirectory(path);
        }
    }
    // A failure deeper down is not reported directly: anything left inside makes this last removal
    // fail, so the result still says whether the folder is gone.
    return RemoveEmptyDirectory(folder);
}

bool IsEmptyFolder(const std::string& folder) {
    // A missing path or a plain file answers false here and is never taken for an empty folder.
    if (!DirectoryExists(folder)) return false;
    DirectoryEnumeration entries(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next())
        if (entries.Entry().name != "." && entries.Entry().name != "..") return false;
    return true;
}

void RenameFolder(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail;
    // MOVEFILE_WRITE_THROUGH makes it return only once the move is on the disk.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        throw FileError::FromLastError("Cannot rename " + from + " to " + to);
}

#else

// remove_all removes links themselves, never what they point at.
bool RemoveFolderTree(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error;
}

bool IsEmptyFolder(const std::string& folder) {
    std::error_code error;
    // An error from either call leaves empty false or error set, so an unreadable folder answers
    // false.
    const bool empty = std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error);
    return empty && !error;
}

void RenameFolder(const std::string& from, const std::string& to) {
    // rename() would replace an empty folder of that name; Windows never does.
    struct stat existing;
    // lstat finds the name even when it is a link, dangling or not, so a link also counts as
    // taken.
    if (::lstat(to.c_str(), &existing) == 0) {
        // Set for FromLastError, so the reason given is that the name exists.
        errno = EEXIST;
        throw FileError::FromLastError("Cannot rename " + from + " to " + to);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError::FromLastError("Cannot rename " + from + " to " + to);
    // The new name is on the disk once the folder that holds it is.
    const FileDescriptor parent(::open(ExtractFileDir(ExpandFileName(to)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A parent that cannot be opened goes without fsync and without an error.
    if (parent) ::fsync(parent.get());
}

#endif
