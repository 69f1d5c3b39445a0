#pragma once

#include <string>
#include <vector>

// Appends the full path (folder + "\" + name) of every file at any depth below the
// folder: depth first, in the order the file system yields the entries, hidden, system
// and read-only files included. Names beginning with "." are passed over with all they
// hold, and so are the files and folders of this program's own work (partial copies, lock
// files: names with our mark, see ProcessMark.h), whether or not their run still goes,
// which are never the user's data. Links to folders (junctions, symbolic links) are not entered, so a link back up
// the tree cannot make the scan endless; their paths go to linkedFolders when given.
// A file or folder whose name the system's code page cannot write can be opened by no
// path of this program: it is passed over, with all it holds, and its path ("?" for the
// characters that do not fit) goes to namesNotInCodePage when given.
// A folder that is missing or cannot be read adds nothing and reports nothing.
void ScanFolder(const std::string& folder, std::vector<std::string>& list,
                std::vector<std::string>* linkedFolders = nullptr,
                std::vector<std::string>* namesNotInCodePage = nullptr);
