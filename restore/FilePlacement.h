#pragma once

#include <string>

// The file operations of a restore. A target that already exists is replaced by
// bringing the new file next to it and swapping it in, so a failure leaves the old
// target in place. Each returns 0 on success, or the operating system's error code of
// the step that failed.

// Read-only files keep at most their archive attribute; other files keep all of theirs.
void ApplyAttributeRule(const std::string& path);
// Moves source to target; on failure the source stays where it was.
unsigned long MoveIntoPlace(const std::string& source, const std::string& target);
// Copies source to target; the source is never changed.
unsigned long CopyIntoPlace(const std::string& source, const std::string& target);
