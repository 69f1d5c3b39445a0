/*
 * Makes one folder with CreateDirectoryA and tells a name already taken apart from other failures.
 */
#include "platform/FolderMaking.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"

#include <windows.h>

void MakeFolder(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return;
    const DWORD error = GetLastError();
    if (DirectoryExists(path)) return;
    // DirectoryExists may overwrite the last error; restoring it keeps the creation's own reason,
    // e.g. a file already holding the name.
    SetLastError(error);
    throw FileError::FromLastError("Cannot create the folder " + path);
}

bool MakeNewFolder(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    throw FileError::FromLastError("Cannot create the folder " + path);
}
