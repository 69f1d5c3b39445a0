#pragma once

#include <string>

class NewNamePaths;

// Gives an existing file a second name, new to a folder of the same volume: both names
// lead to the same bytes on the disk until a rename puts another file in place of one of
// them, which leaves the other name alone holding them. A file about to be replaced by a
// rename is so kept with no copy and no flush: its bytes stay where they are, as durable
// as they were. False, with nothing made, where the system refuses (FAT, a network share,
// another volume), for the caller to copy instead.
bool LinkAsNewName(const std::string& existing, const NewNamePaths& folder, const std::string& name);
