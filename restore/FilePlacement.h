#pragma once

#include <string>

// The file operations of a restore. Every target, existing or new, is written as a file
// on the target's volume (the moved file itself, or a uniquely named sibling in the
// target's folder), flushed to the disk and only then renamed over the target in one
// step, so a failure (a full disk, a file held open) never leaves a partial or empty file
// under the target's name, and an old target stays as it was.
// Each returns 0 on success, or the operating system's error code of the step that failed.

// Read-only files keep at most their archive attribute; other files keep all of theirs.
void ApplyAttributeRule(const std::string& path);
// Moves source to target; on failure the source stays where it was.
unsigned long MoveIntoPlace(const std::string& source, const std::string& target);
// Copies source to target; the source is never changed.
unsigned long CopyIntoPlace(const std::string& source, const std::string& target);
// True for the errors of a file that another program holds open (a sharing or lock
// violation): trying again after that program has closed it may succeed.
bool IsHeldOpenError(unsigned long error);
