#pragma once

#ifdef _WIN32
#include <string>

#include <windows.h>

// Makes a symbolic link to a folder; true only when the link exists afterwards as a
// reparse point. Some systems refuse (no privilege), and Wine answers success without
// making anything, so tests that need a link skip when this is false.
inline bool MakeFolderLink(const std::string& link, const std::string& target) {
    CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 2 /* unprivileged create */);
    const DWORD attributes = GetFileAttributesA(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
#endif
