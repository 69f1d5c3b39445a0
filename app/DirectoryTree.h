#pragma once

#include <string>
#include <vector>

// What the directory list shows for one directory: the path from the drive's root down
// to it, one entry per level, then its subdirectories one level deeper.
struct DirectoryListEntry {
    std::string name;  // as shown: the root as "c:\", other entries by their own name
    std::string path;  // the directory that opening the entry moves to
    int level;         // indentation
    bool onPath;       // a folder of the path (drawn open) rather than a subdirectory
};

// directory: a full path as the system reports the current directory ("C:\" at a root,
// no trailing backslash elsewhere); subdirectories: bare names, in the order to show.
std::vector<DirectoryListEntry> DirectoryListEntries(const std::string& directory,
                                                     const std::vector<std::string>& subdirectories);

// The subdirectories of a directory, sorted as names sort on Windows; hidden and system
// folders are left out. False when the directory cannot be read.
bool ReadSubdirectories(const std::string& directory, std::vector<std::string>& subdirectories);

// Where pointing the list at a text moves it: nowhere (empty result) for an empty text
// or the directory the list already shows, compared as file names; an existing
// directory; the folder holding an existing file. A text that names nothing leaves the
// list where it is.
std::string PointTarget(const std::string& current, const std::string& requested);
