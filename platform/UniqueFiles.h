#pragma once

#include "platform/RemovedUnlessKept.h"

#include <string>
#include <vector>

// New files and folders under names nobody else uses, and the one-step swap that puts a
// finished file in place of another: what keeps a user's files whole while their
// replacements are made.

// Creates a new, empty file in the folder under a name of this process's own (see
// ProcessMark.h) that begins with the prefix and returns its path; raises FileError with
// the system's reason when it cannot.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix);

// Creates a new, empty folder in the parent under a name of this process's own that
// begins with the prefix and returns its path (natively readable by its owner only);
// raises FileError with the system's reason when it cannot.
std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix);

// What the file holds is on the disk when this returns. Raises FileError with the action
// and the system's reason.
void FlushFile(const std::string& path, const std::string& action);

// Moves a finished file over the target name in one step, replacing a file (or a link,
// which is never followed) of that name. Replacing a file, the new one is flushed to the
// disk first and the move is on the disk when this returns, so a power loss leaves the
// old file or the whole new one; natively the new file takes the old one's permission
// bits, and a read-only file is refused as Windows refuses it. With writeThrough a move
// to a new name is on the disk when this returns too. Raises FileError with the system's
// reason; then nothing has moved.
void MoveFileOver(const std::string& from, const std::string& to, bool writeThrough);

// Renames a finished file over the target in one step, replacing a file of that name, and
// flushes nothing: for a caller that flushes what it placed itself. A target another
// program holds open is told as a sharing violation (Windows refuses it as "access
// denied"), since that cause goes away once the program lets go. Raises FileError with
// the system's code; then nothing has moved.
void RenameOver(const std::string& from, const std::string& to);

// A new file under a unique name in a folder, for a replacement while it is made: it is
// removed when the owner goes, unless it was moved over its target first.
class PendingFile {
public:
    // Beside the target, or in a private folder of its own made there: in a folder that
    // holds the user's files, where a leftover of a killed run is known as ours only by
    // the folder it is in (see Leftovers.h).
    enum class Place { InFolder, InOwnFolder };

    // Raises FileError when no file can be made there.
    PendingFile(const std::string& folder, const std::string& prefix, Place place = Place::InFolder);

    // Empty once moved over its target.
    const std::string& Path() const { return unlessMoved_.Path(); }
    // MoveFileOver; afterwards the file is the target's and no longer this owner's.
    void MoveOver(const std::string& target, bool writeThrough);
    // The file is no longer this owner's: moved away by the caller, or left where it is
    // because it holds data that exists nowhere else.
    void Keep() { unlessMoved_.Keep(); }

private:
    // Removes the folder when it is empty by then.
    class OwnFolder {
    public:
        explicit OwnFolder(std::string path) : path_(std::move(path)) {}
        ~OwnFolder();
        OwnFolder(const OwnFolder&) = delete;
        OwnFolder& operator=(const OwnFolder&) = delete;
        const std::string& Path() const { return path_; }

    private:
        std::string path_;
    };

    // Declared first, so that it goes after the file.
    OwnFolder ownFolder_;
    RemovedUnlessKept unlessMoved_;
};
