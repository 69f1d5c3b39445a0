/*
 * Makes a uniquely named folder under the parent and removes it when destroyed, unless RemoveAll
 * already took it away.
 */
#include "platform/PrivateFolder.h"

#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/UniqueFiles.h"

PrivateFolder::PrivateFolder(const std::string& parent, const std::string& prefix)
    : path_(CreateUniqueFolder(parent, prefix)) {}

PrivateFolder::~PrivateFolder() {
    if (gone_) return;
#ifdef _WIN32
    // Under Windows a folder whose leftovers are kept goes only when empty, sparing the user's
    // files.
    if (leftovers_ == Leftovers::Kept) {
        RemoveIfEmpty();
        return;
    }
#endif
    RemoveAll();
}

std::string PrivateFolder::operator/(const std::string& name) const { return JoinPath(path_, name); }

void PrivateFolder::RemoveAll() { gone_ = RemoveFolderTree(path_); }
