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

CommandFolder::~CommandFolder() {
    if (gone_) return;
    if (leftovers_ == Leftovers::Removed) RemoveAll();
    else RemoveEmptyDirectory(path_);
}

bool CommandFolder::RemoveWith(const std::string& name) {
    RemoveFile(*this / name);
    gone_ = RemoveEmptyDirectory(path_);
    return gone_;
}

void CommandFolder::RemoveAll() {
    DirectoryEnumeration entries(*this / "*", AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (!entry.IsDirectory()) RemoveFile(*this / entry.name);
    }
    gone_ = RemoveEmptyDirectory(path_);
}
