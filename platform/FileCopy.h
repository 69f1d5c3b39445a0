#pragma once

#include <string>

// Copies and moves that may cross volumes, for work that must say why one failed.

// Copies the file to the path, replacing a file there; the source is never changed.
// Raises FileError with the system's reason.
void CopyFileOver(const std::string& from, const std::string& to);

// Moves the file to the path, replacing a file there, copying it when the path is on
// another volume; with writeThrough the move is on the disk when this returns. Raises
// FileError with the system's reason; then the source is where it was.
void MoveFileAcross(const std::string& from, const std::string& to, bool writeThrough);
