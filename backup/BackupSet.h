#pragma once

#include "backup/BackupLeftOut.h"

#include <string>
#include <vector>

// A file of the backup set, the manifest section that lists it and the name it is stored
// under: its bare name, or a name of its own when another file of the backup has that.
struct BackupSetEntry {
    std::string path;
    std::string section;
    std::string name;
};

// Writes the manifest that names these files (in their order, a section's files
// together), replacing a file of that name; raises "Unable to write to <path>".
void WriteBackupManifest(const std::string& manifestPath, const std::vector<BackupSetEntry>& files);

// Collects the backup set of the chosen categories below the installation folder and writes its
// restore manifest. Appends to list the full path of every file carried (category order,
// then folder order, then scan order) and last the manifest path; every file collected
// but not carried goes to leftOut with its reason:
// - of several database files with one bare name (compared as Windows compares file
//   names) only the one collected last is carried, the newest release's copy: the
//   messenger looks for a database by its name;
// - a file named like the manifest ("restore.ini", "restorebuf.TMP") is never carried;
// - linked folders are not entered;
// - a file or folder whose name the system's code page cannot write is passed over.
// The archive and the manifest know a file by one name: a chat or a bookmark whose bare
// name another file of the backup has is carried under a name of its own (StoredNames).
// The manifest holds a section only for a folder that yields carried files, numbered
// from "Filename0" without gaps. A manifest left at the path by an earlier, interrupted
// backup is removed first. A manifest that cannot be written raises
// "Unable to write to <path>"; the paths appended so far stay in the list. With entries, the files carried and their sections
// are given there too, with the names they are stored under.
void BuildBackupSet(const std::string& installation, bool chats, bool contactLists, bool bookmarks,
                    const std::string& manifestPath, std::vector<std::string>& list, std::vector<LeftOutFile>& leftOut,
                    std::vector<BackupSetEntry>* entries = nullptr);
// The same below ICQDirectory.
void BuildBackupSet(bool chats, bool contactLists, bool bookmarks, const std::string& manifestPath,
                    std::vector<std::string>& list, std::vector<LeftOutFile>& leftOut,
                    std::vector<BackupSetEntry>* entries = nullptr);
