/*
 * Thin wrappers over the system's ANSI copy and move calls that turn a refusal into a FileError
 * carrying the system's reason.
 */
#include "platform/FileCopy.h"

#include "platform/FileError.h"

#include <windows.h>

void CopyFileOver(const std::string& from, const std::string& to) {
    // FALSE lets the copy replace an existing target.
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) throw FileError::FromLastError("Cannot copy " + from + " to " + to);
}

void MoveFileAcross(const std::string& from, const std::string& to, bool writeThrough) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0);
    if (!MoveFileExA(from.c_str(), to.c_str(), flags)) throw FileError::FromLastError("Cannot move " + from + " to " + to);
}
