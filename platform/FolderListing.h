#pragma once

#include <string>
#include <vector>

struct FolderListEntry {
    std::string name;
    bool folder = false;  // a real folder: a linked one counts as neither and is left out
};

// The files and folders directly in a folder, in no particular order; empty when it
// cannot be read. Names this system's code page cannot write are left out: nothing could
// open them by name.
std::vector<FolderListEntry> ListFolder(const std::string& folder);
