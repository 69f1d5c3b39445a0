#pragma once

#include <string>
#include <vector>

// A file of the backup as the naming of its member sees it.
struct FileToName {
    std::string bareName;
    // The messenger folder it came from.
    std::string folder;
    // The folders between that folder and the file, separated by backslashes; empty for a
    // file at the folder's top.
    std::string subfolders;
    // A saved chat or a bookmark may be stored under another name; a database file keeps
    // its own, which the messenger looks for.
    bool renamable = true;
};

// The name each file is stored under, in the files' order: an archive and its manifest
// know a file by that name alone, so no two files get the same one (names compared as
// Windows compares file names). Files that are not renamable keep their bare names. A
// renamable file keeps its bare name unless a file before it took it; before it are the
// files that are not renamable, then the renamable ones folder by folder in the order
// given, those nearer the folder's top first, then in the order given. A file whose bare
// name was taken is named after its subfolders, "Alice (2001 March).txt" for
// 2001\March\Alice.txt, with " 2", " 3"... before the extension while that name is a name
// another file keeps or was given ("Alice 2.txt" for a file at the top of its folder).
std::vector<std::string> StoredNames(const std::vector<FileToName>& files);
