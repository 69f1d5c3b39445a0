#include "platform/CommandFolder.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/UniqueFiles.h"

CommandFolder::CommandFolder(const std::string& directory, const std::string& prefix, Leftovers leftovers)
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

// Removes the empty folders below the folder, with the files in them when asked, then the
// folder itself when it is empty by then; true when it is gone. Links are removed, never
// followed.
bool RemoveTree(const std::string& folder, bool withFiles) {
    {
        DirectoryEnumeration entries(folder + "\\*", AnyFileAttributes);
        for (bool more = entries.HasEntry(); more; more = entries.Next()) {
            const DirectoryEntry& entry = entries.Entry();
            if (entry.name == "." || entry.name == "..") continue;
            const std::string path = folder + "\\" + entry.name;
            if (entry.IsDirectory() && !entry.IsReparsePoint()) RemoveTree(path, withFiles);
            else if (entry.IsDirectory()) RemoveEmptyDirectory(path);
            else if (withFiles) RemoveFile(path);
        }
    }
    return RemoveEmptyDirectory(folder);
}

}  // namespace

CommandFolder::~CommandFolder() {
    if (gone_) return;
    if (leftovers_ == Leftovers::Removed) RemoveAll();
    else RemoveIfEmpty();
}

bool CommandFolder::RemoveIfEmpty() {
    gone_ = RemoveTree(path_, false);
    return gone_;
}

void CommandFolder::RemoveAll() { gone_ = RemoveTree(path_, true); }
