/*
 * Builds the rows of the directory list for one directory, reads and sorts a directory's
 * subdirectories, and decides where a requested text moves the list. DirectoryListEntries turns a
 * full path, plus the names ReadSubdirectories returns, into rows: the drive root at level 0, then
 * one row per folder of the path, each a level deeper, then the subdirectories one level below the
 * last folder. PointTarget checks the list's current directory first, so a request for the place
 * already shown moves nothing.
 */
#include "app/DirectoryTree.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/FileNames.h"

#include <algorithm>

#include <windows.h>

std::vector<DirectoryListEntry> DirectoryListEntries(const std::string& directory,
                                                     const std::vector<std::string>& subdirectories) {
    const std::string root = ExtractFileDrive(directory);
    std::string rootShown = root;
    // Only the shown name is lowercased; the root kept in path keeps its case for the paths built
    // below.
    if (!rootShown.empty()) CharLowerBuffA(rootShown.data(), static_cast<DWORD>(rootShown.size()));
    std::vector<DirectoryListEntry> entries;
    std::string path = root + "\\";
    entries.push_back({rootShown + "\\", path, 0, true});

    // The walk starts just past the drive and skips each backslash on its own. For "C:\Win\Sys"
    // the rows are "c:\" (0, "C:\"), "Win" (1, "C:\Win") and "Sys" (2, "C:\Win\Sys"), and
    // subdirectories get level 3.
    std::size_t start = root.size();
    int level = 1;
    while (start < directory.size()) {
        if (directory[start] == '\\') {
            ++start;
            continue;
        }
        const std::size_t end = std::min(directory.find('\\', start), directory.size());
        const std::string name = directory.substr(start, end - start);
        // At level 1 path is still "C:\", which already ends in a backslash, so no second
        // separator is added.
        path = (level == 1 ? path : path + "\\") + name;
        entries.push_back({name, path, level++, true});
        start = end;
    }
    // level has already been stepped past the last folder. At a root it is still 1, so names join
    // "C:\" directly.
    for (const std::string& name : subdirectories)
        entries.push_back({name, (level == 1 ? path : path + "\\") + name, level, false});
    return entries;
}

bool ReadSubdirectories(const std::string& directory, std::vector<std::string>& subdirectories) {
    std::string pattern = directory;
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    // Directories admitted, hidden and system entries passed over.
    DirectoryEnumeration entries(pattern + '*', FILE_ATTRIBUTE_DIRECTORY);
    // Only a drive root lacks the "." entry, so nothing found elsewhere is a failure.
    if (!entries.HasEntry() && !DirectoryExists(directory)) return false;
    // The output is cleared only after the read is known to work, so a failure leaves the caller's
    // list as it was.
    subdirectories.clear();
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (entry.IsDirectory() && entry.name != "." && entry.name != "..") subdirectories.push_back(entry.name);
    }
    std::sort(subdirectories.begin(), subdirectories.end(), [](const std::string& a, const std::string& b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    return true;
}

std::string PointTarget(const std::string& current, const std::string& requested) {
    // An empty result tells the caller to leave the list where it is.
    if (requested.empty() || SameFileName(requested, current)) return std::string();
    if (DirectoryExists(requested)) return requested;
    // The file's name is made full before its folder is taken, so a relative name still gives a
    // full directory.
    if (FileExists(requested)) return ExtractFileDir(ExpandFileName(requested));
    return std::string();
}
