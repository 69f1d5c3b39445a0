#pragma once

#include <string>

// Folders made one level at a time, for work that must say why one could not be made.

// Makes the folder unless it is there already. Raises FileError with the system's reason.
void MakeFolder(const std::string& path);

// Makes the folder under exactly this name: false when the name is taken already.
// Raises FileError with the system's reason for any other failure.
bool MakeNewFolder(const std::string& path);
