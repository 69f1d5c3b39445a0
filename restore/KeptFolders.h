#pragma once

#include <string>
#include <vector>

// A restore keeps copies of what it will replace in "Replaced by restore <time>" and writes
// the journal there once every copy is complete. A restore killed before that leaves a
// folder of copies (some perhaps partial) with no journal: it placed nothing, so nothing
// needs putting back, and without a journal no undo or resume can take the folder up.
// Such a folder is finished by giving it a name that says what it is,
// "Brimvel files kept <time>": nothing in it is removed, for it may be the only copy
// of something.
inline const std::string FinishedKeptFolderPrefix = "Brimvel files kept ";

struct FinishedKeptFolder {
    std::string from;
    std::string to;
    // Why it could not be renamed, in the system's words; empty when it was.
    std::string failure;
};

// Finishes the kept folders in parent that hold no journal and that no running restore is
// filling now, and tells which and how.
std::vector<FinishedKeptFolder> FinishKeptFoldersWithoutJournal(const std::string& parent);

// The lock a restore holds on a new kept folder while it fills it, until its journal is
// written: the work of the lock's holder, for WriterLock.
std::string FillingKeptFolderWork(const std::string& folder);
