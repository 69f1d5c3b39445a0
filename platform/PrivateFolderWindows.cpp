#include "platform/PrivateFolder.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/UniqueFiles.h"

#include <functional>

#include <windows.h>

PrivateFolder::PrivateFolder(const std::string& directory, const std::string& prefix, Leftovers leftovers)
    : leftovers_(leftovers) {
    const std::string failure = "Cannot create a folder of its own in " + directory;
    // No directory must not become a folder in whatever the current directory is.
    if (directory.empty()) throw Exception(failure);
    try {
        path_ = CreateUniqueFolder(directory, prefix);
    } catch (const FileError&) {
        throw Exception(failure);
    }
}

namespace {

// Calls visit for each entry of the folder but "." and "..".
void ForEachEntry(const std::string& folder, const std::function<void(const DirectoryEntry&, const std::string& path)>& visit) {
    DirectoryEnumeration entries(folder + "\\*", AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (entry.name != "." && entry.name != "..") visit(entry, folder + "\\" + entry.name);
    }
}

// A folder of the command's own below it; a link is never followed.
bool IsSubfolder(const DirectoryEntry& entry) { return entry.IsDirectory() && !entry.IsReparsePoint(); }

// Removes the empty folders below the folder, then the folder itself when it is empty by
// then; true when it is gone.
bool RemoveEmptyTree(const std::string& folder) {
    ForEachEntry(folder, [&](const DirectoryEntry& entry, const std::string& path) {
        if (IsSubfolder(entry)) RemoveEmptyTree(path);
        else if (entry.IsDirectory()) RemoveEmptyDirectory(path);
    });
    return RemoveEmptyDirectory(folder);
}

}  // namespace

bool PrivateFolder::RemoveIfEmpty() {
    gone_ = RemoveEmptyTree(path_);
    return gone_;
}

const std::string& PrivateFolder::KeepAs(const std::string& name) {
    const std::string directory = ExtractFileDir(path_);
    for (int copy = 1; copy < 100; ++copy) {
        const std::string kept = directory + "\\" + name + (copy > 1 ? " (" + std::to_string(copy) + ")" : std::string());
        if (MoveFileA(path_.c_str(), kept.c_str())) {
            path_ = kept;
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return path_;
}

void PrivateFolder::GatherFromSubfolders() {
    ForEachEntry(path_, [&](const DirectoryEntry& folder, const std::string& folderPath) {
        if (!IsSubfolder(folder)) return;
        ForEachEntry(folderPath, [&](const DirectoryEntry& file, const std::string& filePath) {
            if (!file.IsDirectory()) MoveFileExA(filePath.c_str(), (*this / file.name).c_str(), 0);
        });
        RemoveEmptyDirectory(folderPath);
    });
}
