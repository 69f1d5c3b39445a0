/*
 * Renames the kept folders that a killed restore left without a journal. It lists the folders
 * carrying ReplacedFolderPrefix and skips any with a journal. For each of the rest it takes the
 * folder's writer lock, so that a restore still filling it is left alone. It then renames the
 * folder under FinishedKeptFolderPrefix, picking a free numbered name, and returns every attempt
 * with its outcome.
 */
#include "restore/KeptFolders.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/WriterLock.h"
#include "restore/ReplacedFiles.h"

std::string FillingKeptFolderWork(const std::string& folder) { return "keeping the files a restore replaces in " + folder; }

std::vector<FinishedKeptFolder> FinishKeptFoldersWithoutJournal(const std::string& parent) {
    std::vector<FinishedKeptFolder> finished;
    // An empty parent yields an empty list.
    if (parent.empty()) return finished;
    std::vector<std::string> names;
    {
        // The names are collected and the listing closed before any folder is renamed.
        DirectoryEnumeration entries(parent + "\\" + ReplacedFolderPrefix + "*", AnyFileAttributes);
        for (bool more = entries.HasEntry(); more; more = entries.Next()) {
            const DirectoryEntry& entry = entries.Entry();
            if (entry.IsDirectory() && !entry.IsReparsePoint() && entry.name.size() > ReplacedFolderPrefix.size())
                names.push_back(entry.name);
        }
    }
    for (const std::string& name : names) {
        const std::string folder = parent + "\\" + name;
        RestoreJournal journal;
        if (ReadJournal(folder, journal)) continue;
        // A restore filling it right now holds this lock until its journal is written.
        const WriterLock lock(folder, "finishing " + folder);
        // Read again under the lock: a restore may have written its journal between the first read
        // and taking the lock.
        if (lock.HeldByAnother() || ReadJournal(folder, journal)) continue;
        // The time and any " (2)" of its name stay; a name taken gets a number of its own.
        const std::string stem = parent + "\\" + FinishedKeptFolderPrefix + name.substr(ReplacedFolderPrefix.size());
        FinishedKeptFolder done{folder, stem, std::string()};
        // If the stem and "stem (2)" are taken, the loop settles on "stem (3)"; a file of that
        // name counts as taken too.
        for (int copy = 2; DirectoryExists(done.to) || FileExists(done.to); ++copy)
            done.to = stem + " (" + std::to_string(copy) + ")";
        try {
            RenameFolder(folder, done.to);
        } catch (const FileError& error) {
            // A failed rename is still returned, with its reason, and the folder keeps its old
            // name.
            done.failure = error.Message();
        }
        finished.push_back(done);
    }
    return finished;
}
