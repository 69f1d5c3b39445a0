#include "platform/CommandFolder.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TempFiles.h"

namespace {

// A unique name is reserved as a file and turned into a folder; another program may
// take the name in between, so a few names are tried.
const int FolderAttempts = 10;

}  // namespace

CommandFolder::CommandFolder(const std::string& directory, const std::string& prefix, Leftovers leftovers)
    : leftovers_(leftovers) {
    for (int attempt = 0; attempt < FolderAttempts && path_.empty(); ++attempt) {
        const std::string unique = CreateUniqueTempFile(directory, prefix);
        if (unique.empty()) break;
        RemoveFile(unique);
        if (MakeDirectory(unique)) path_ = unique;
    }
    if (path_.empty()) throw Exception("Cannot create a folder of its own in " + directory);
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
