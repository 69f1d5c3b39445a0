#pragma once

#include <string>

// Removes a folder of ours with all it holds, read-only files included; links in it are
// removed as links, never followed. True when the folder is gone.
bool RemoveFolderTree(const std::string& folder);
