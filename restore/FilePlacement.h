#pragma once

#include <string>

class NewNamePaths;

// The file operations of a restore. Every target, existing or new, is written as a file
// on the target's volume (the moved file itself, or a uniquely named sibling in the
// target's folder), flushed to the disk and only then renamed over the target in one
// step, so a failure (a full disk, a file held open) never leaves a partial or empty file
// under the target's name, and an old target stays as it was.
// Each raises FileError with the step that failed and the system's reason.

// Read-only files keep at most their archive attribute; other files keep all of theirs.
void ApplyAttributeRule(const std::string& path);
// Whether a placed file is flushed to the disk before it takes its name, or later by the
// caller (which then keeps what it replaces elsewhere until every placed file is flushed).
enum class Flush { BeforeRename, ByCaller };
// Moves source to target; on failure the source stays where it was. With newIn, the
// target's name is known to be new to its folder (see NewNamePaths.h).
void MoveIntoPlace(const std::string& source, const std::string& target, Flush flush = Flush::BeforeRename,
                   const NewNamePaths* newIn = nullptr);
// Copies source to target; the source is never changed.
void CopyIntoPlace(const std::string& source, const std::string& target, Flush flush = Flush::BeforeRename);
