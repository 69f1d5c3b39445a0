#include "restore/FilePlacement.h"

#include "platform/FileCopy.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/NewNamePaths.h"
#include "platform/UniqueFiles.h"

#include <windows.h>

void ApplyAttributeRule(const std::string& path) {
    const auto attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & FILE_ATTRIBUTE_ARCHIVE);
}

namespace {

bool IsReadOnly(const std::string& path) {
    const auto attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void FlushBeforeRename(const std::string& path, Flush flush) {
    if (flush == Flush::BeforeRename) FlushFile(path, "Cannot flush " + path);
}

// Renames a file over the target in one step; a read-only target is given the attribute
// rule and tried again.
void Replace(const std::string& from, const std::string& target) {
    try {
        RenameOver(from, target);
        return;
    } catch (const FileError& error) {
        if (error.Code() != ERROR_ACCESS_DENIED || !IsReadOnly(target)) throw;
    }
    ApplyAttributeRule(target);
    RenameOver(from, target);
}

// A fresh, uniquely named file in a private folder in the target's folder: on the
// target's volume, so the last step of a placement is a rename, and known as ours should
// a killed run leave it beside the user's files.
PendingFile SiblingOf(const std::string& target) {
    return PendingFile(ExtractFileDir(target), "BVN", PendingFile::Place::InOwnFolder);
}

// Flushes the sibling as asked and renames it over the target; it is the target's then.
void SwapIn(PendingFile& sibling, const std::string& target, Flush flush) {
    FlushBeforeRename(sibling.Path(), flush);
    Replace(sibling.Path(), target);
    sibling.Keep();
}

}  // namespace

void MoveIntoPlace(const std::string& source, const std::string& target, Flush flush, const NewNamePaths* newIn) {
    // On the target's volume the source itself is flushed and renamed over the target.
    // (Flushing here, after all files were written, costs less than flushing each file
    // as it is written: the disk takes the writes of many files in one go.)
    try {
        FlushBeforeRename(source, flush);
        if (!newIn || !RenameToNewName(source, *newIn, ExtractFileName(target))) Replace(source, target);
        return;
    } catch (const FileError& error) {
        if (error.Code() != ERROR_NOT_SAME_DEVICE) throw;
    }

    // From another volume it is moved into a sibling of the target first.
    PendingFile sibling = SiblingOf(target);
    MoveFileAcross(source, sibling.Path(), true);
    try {
        SwapIn(sibling, target, flush);
    } catch (const FileError&) {
        // Give the file back to where it came from, so nothing of it is lost.
        try {
            MoveFileAcross(sibling.Path(), source, false);
        } catch (const FileError&) {
            sibling.Keep();
        }
        throw;
    }
}

void CopyIntoPlace(const std::string& source, const std::string& target, Flush flush) {
    PendingFile sibling = SiblingOf(target);
    CopyFileOver(source, sibling.Path());
    SwapIn(sibling, target, flush);
}
