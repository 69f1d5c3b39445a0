#include "restore/FilePlacement.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/NewNamePaths.h"
#include "platform/UniqueFiles.h"

#include <optional>

#include <windows.h>

void ApplyAttributeRule(const std::string& path) {
    const auto attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & FILE_ATTRIBUTE_ARCHIVE);
}

bool IsHeldOpenError(unsigned long error) { return ClassifySystemError(error) == FileFault::HeldOpen; }

namespace {

bool IsReadOnly(const std::string& path) {
    const auto attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// The system's code of a failure, or the fallback when the failure was found by this program.
unsigned long CodeOf(const FileError& error, unsigned long fallback = ERROR_GEN_FAILURE) {
    return error.Code() ? error.Code() : fallback;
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
// a killed run leave it beside the user's files. Empty, with the system's code in error,
// when none can be made.
std::optional<PendingFile> SiblingOf(const std::string& target, unsigned long& error) {
    try {
        return std::optional<PendingFile>(std::in_place, ExtractFileDir(target), "BVN", PendingFile::Place::InOwnFolder);
    } catch (const FileError& failure) {
        error = CodeOf(failure, ERROR_CANNOT_MAKE);
        return std::nullopt;
    }
}

}  // namespace

unsigned long FlushToDisk(const std::string& path) {
    try {
        FlushFile(path, "Cannot flush " + path);
        return 0;
    } catch (const FileError& error) {
        return CodeOf(error);
    }
}

unsigned long MoveIntoPlace(const std::string& source, const std::string& target, Flush flush, const NewNamePaths* newIn) {
    // On the target's volume the source itself is flushed and renamed over the target.
    // (Flushing here, after all files were written, costs less than flushing each file
    // as it is written: the disk takes the writes of many files in one go.)
    try {
        FlushBeforeRename(source, flush);
        if (!newIn || !RenameToNewName(source, *newIn, ExtractFileName(target))) Replace(source, target);
        return 0;
    } catch (const FileError& error) {
        if (error.Code() != ERROR_NOT_SAME_DEVICE) return CodeOf(error);
    }

    // From another volume it is moved into a sibling of the target first.
    unsigned long error = 0;
    std::optional<PendingFile> sibling = SiblingOf(target, error);
    if (!sibling) return error;
    if (!MoveFileExA(source.c_str(), sibling->Path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    try {
        FlushBeforeRename(sibling->Path(), flush);
        Replace(sibling->Path(), target);
        sibling->Keep();
        return 0;
    } catch (const FileError& failure) {
        error = CodeOf(failure);
    }
    // Give the file back to where it came from, so nothing of it is lost.
    if (!MoveFileExA(sibling->Path().c_str(), source.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        sibling->Keep();
    return error;
}

unsigned long CopyIntoPlace(const std::string& source, const std::string& target, Flush flush) {
    unsigned long error = 0;
    std::optional<PendingFile> sibling = SiblingOf(target, error);
    if (!sibling) return error;
    if (!CopyFileA(source.c_str(), sibling->Path().c_str(), FALSE)) return GetLastError();
    try {
        FlushBeforeRename(sibling->Path(), flush);
        Replace(sibling->Path(), target);
        sibling->Keep();
        return 0;
    } catch (const FileError& failure) {
        return CodeOf(failure);
    }
}
