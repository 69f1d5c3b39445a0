#pragma once

#include <string>

// What a restore put at a target, told by the file's size and SHA-1 ("1234:89ab..."):
// enough to know later whether the file still holds those bytes or was changed since, so
// that an undo or a resume keeps every change and copies nothing it does not need to.
// Empty when the file cannot be read: what cannot be read is never taken for unchanged.
std::string PlacedBytesOf(const std::string& path);
