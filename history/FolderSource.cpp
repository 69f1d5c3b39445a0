/*
 * Builds a HistorySource from a folder. An installation's known subfolders are visited in
 * BackupVisitOrder. Database files are gathered by number, so a later folder's file replaces an
 * earlier one, and the chat, bookmark and old-database folders are copied file by file. A folder
 * with none of those subfolders is read as a folder of database files itself. A file that cannot
 * be opened becomes a problem line, not an error.
 */
#include "history/FileBytes.h"
#include "history/HistorySource.h"

#include "messenger/Installation.h"
#include "platform/FileError.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

bool EndsWith(const std::string& name, const std::string& ending) {
    return name.size() >= ending.size() && SameFileName(name.substr(name.size() - ending.size()), ending);
}

// Drops a four-character extension; it is only called on names already known to end in ".dat" or
// ".idx".
std::string Stem(const std::string& name) { return name.substr(0, name.size() - 4); }

// The subfolder of folder spelled as the file system spells it; empty when there is none.
std::string FindSubfolder(const std::vector<FolderListEntry>& entries, const std::string& name) {
    for (const FolderListEntry& entry : entries)
        if (entry.folder && SameFileName(entry.name, name)) return entry.name;
    return std::string();
}

// The files of one folder, by name; subfolders are not looked into.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const FolderListEntry& entry : ListFolder(folder))
        if (!entry.folder) files.push_back(entry.name);
    std::sort(files.begin(), files.end(), FileNameLess());
    return files;
}

// The system's own text for the error is preferred; the exception's message is used when there is
// none.
std::string Reason(const FileError& error) { return error.SystemText().empty() ? error.what() : error.SystemText(); }

std::unique_ptr<DatabaseBytes> Open(const std::string& path, std::vector<std::string>& problems) {
    try {
        return std::make_unique<FileBytes>(path);
    } catch (const FileError& error) {
        problems.push_back(path + " could not be opened: " + Reason(error));
        return nullptr;
    }
}

// The database files found so far: the later folder's replace the earlier's, by name.
struct DatabaseFiles {
    std::map<std::string, std::string, FileNameLess> dataFiles, indexFiles;
    std::vector<std::string> problems;

    void Take(const std::string& folder) {
        for (const std::string& name : FilesIn(folder)) {
            if (!IsDatabaseFileName(name)) continue;
            // A name that passed IsDatabaseFileName without ending in ".dat" ends in ".idx".
            auto& files = EndsWith(name, ".dat") ? dataFiles : indexFiles;
            // Assigning by stem lets a file from a later folder replace one with the same number
            // from an earlier folder.
            files[Stem(name)] = JoinPath(folder, name);
        }
    }

    void AddTo(HistorySource& source) {
        for (const auto& [stem, path] : dataFiles) {
            DatabasePair pair;
            pair.number = stem;
            pair.where = path;
            pair.data = Open(path, source.problems);
            // A data file that cannot be opened drops its pair, and Open has already recorded why.
            // An index that fails to open leaves pair.index null, so the pair is still kept and
            // read without an index.
            if (!pair.data) continue;
            const auto index = indexFiles.find(stem);
            if (index != indexFiles.end()) pair.index = Open(index->second, source.problems);
            source.databases.push_back(std::move(pair));
        }
        // An index file with no data file of its number is reported and never read.
        for (const auto& [stem, path] : indexFiles)
            if (!dataFiles.count(stem)) source.problems.push_back(path + " has no data file beside it (" + stem + ".dat)");
    }
};

void CopyFilesOf(const std::string& folder, const std::string& messengerFolder, HistorySource& source) {
    for (const std::string& name : FilesIn(folder))
        if (auto bytes = Open(JoinPath(folder, name), source.problems))
            source.files.push_back({messengerFolder, name, std::move(bytes)});
}

}  // namespace

bool IsDatabaseFileName(const std::string& name) {
    // Example: "123.dat" gives stem "123" and is accepted; "12a.idx" is refused. ".dat" is refused
    // by the size check, because its empty stem would pass all_of.
    if (name.size() < 5 || !(EndsWith(name, ".dat") || EndsWith(name, ".idx"))) return false;
    const std::string stem = Stem(name);
    return std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

HistorySource OpenHistoryFolder(const std::string& folder) {
    if (!DirectoryExists(folder)) throw HistorySourceError(folder + " is not a folder that can be read");
    const std::vector<FolderListEntry> entries = ListFolder(folder);
    HistorySource source;
    DatabaseFiles databases;
    bool installation = false;
    // The order a backup visits them in, so the same database wins here as in a backup.
    for (const std::string& name : BackupVisitOrder) {
        const std::string found = FindSubfolder(entries, name);
        if (found.empty()) continue;
        installation = true;
        const std::string path = JoinPath(folder, found);
        // These folders hold no database pairs: their files are copied as they are, each tagged
        // with the subfolder's name.
        if (name == ChatsFolder || name == BookmarkFolder || name == OldDatabaseFolder)
            CopyFilesOf(path, name, source);
        else
            databases.Take(path);
    }
    // With no known subfolder found, the folder itself is taken as one holding database files.
    if (!installation) databases.Take(folder);
    databases.AddTo(source);
    return source;
}
