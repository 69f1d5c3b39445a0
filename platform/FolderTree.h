#pragma once

#include <string>

// Removes a folder of ours with all it holds, read-only files included; links in it are
// removed as links, never followed. True when the folder is gone.
bool RemoveFolderTree(const std::string& folder);

// True when the path is a folder that holds nothing; false for a missing or unreadable one.
bool IsEmptyFolder(const std::string& folder);

// Gives a folder another name in the same volume in one step; the new name must not
// exist. On the disk when this returns. Raises FileError with the system's reason.
void RenameFolder(const std::string& from, const std::string& to);
