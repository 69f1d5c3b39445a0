#include "platform/UniqueFiles.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/ProcessMark.h"
#include "platform/SystemHandles.h"

#ifdef _WIN32
#include "platform/NewNamePaths.h"

#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
    for (;;) {
        const std::string candidate = JoinPath(folder, MarkedName(prefix));
        const FileHandle file(CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return candidate;
        // Only a name taken by a killed run of this process's id is worth another try.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            throw FileError::FromLastError("Cannot create a new file in " + folder);
    }
}

void FlushFile(const std::string& path, const std::string& action) {
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !FlushFileBuffers(file.get())) throw FileError::FromLastError(action);
}

void MoveFileOver(const std::string& from, const std::string& to, bool writeThrough) {
    const std::string action = "Cannot replace " + to;
    // A new name needs no flush: a power loss can only lose the new file, never an old one.
    if (MoveFileExA(from.c_str(), to.c_str(), writeThrough ? MOVEFILE_WRITE_THROUGH : 0)) return;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) throw FileError::FromLastError(action);
    // Windows refuses to replace a read-only file; Wine does not, so it is asked first.
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        throw FileError::FromLastError(action);
    }
    // Replacing a file: the new bytes reach the disk before the name does, and the rename
    // before this returns, so a power loss leaves the old file or the whole new one.
    FlushFile(from, action);
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw FileError::FromLastError(action);
}

namespace {

// True when another program holds the file open: it cannot be opened without sharing.
bool HeldOpenByAnother(const std::string& path) {
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file && ClassifySystemError(GetLastError()) == FileFault::HeldOpen;
}

}  // namespace

void RenameOver(const std::string& from, const std::string& to) {
    // The move is tried first and the target looked at only when it is refused: looking
    // up a name costs a read of the whole folder under Wine when the name is new.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return;
    const DWORD error = GetLastError();
    SetLastError(error == ERROR_ACCESS_DENIED && HeldOpenByAnother(to) ? ERROR_SHARING_VIOLATION : error);
    throw FileError::FromLastError("Cannot replace " + to);
}

std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix) {
    // A marked name is new to the parent: made as spelt, it costs no search of a folder
    // that may hold thousands of the user's files, as one made beside each placed file.
    const NewNamePaths newNames(parent);
    for (;;) {
        const std::string name = MarkedName(prefix);
        if (CreateDirectoryW(newNames.PathOf(name).c_str(), nullptr)) return JoinPath(parent, name);
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw FileError::FromLastError("Cannot create a folder in " + parent);
    }
}

#else

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
    for (;;) {
        const std::string candidate = JoinPath(folder, MarkedName(prefix));
        // Made as any new file is (0666 less the umask): it may become an archive in place.
        const FileDescriptor fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd) return candidate;
        if (errno != EEXIST) throw FileError::FromLastError("Cannot create a new file in " + folder);
    }
}

void FlushFile(const std::string& path, const std::string& action) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0) throw FileError::FromLastError(action);
}

void MoveFileOver(const std::string& from, const std::string& to, bool writeThrough) {
    const std::string action = "Cannot replace " + to;
    struct stat old;
    const bool replacing = ::lstat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing) {
        // Windows refuses to replace a read-only file; so do we, rather than drop it silently.
        if ((old.st_mode & 0222) == 0) throw FileError(action, FileFault::Other, "the file is read-only");
        // The replacement is no more readable by others than what it replaces.
        if (::chmod(from.c_str(), old.st_mode & 07777) != 0) throw FileError::FromLastError(action);
        // The new bytes reach the disk before the name does.
        FlushFile(from, action);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError::FromLastError(action);
    // The new name is on the disk once the folder that holds it is. The file is in place
    // by now, so a folder that cannot be flushed is no failure of the move.
    if (writeThrough || replacing) {
        const FileDescriptor folder(::open(ExtractFileDir(ExpandFileName(to)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder) ::fsync(folder.get());
    }
}

void RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError::FromLastError("Cannot replace " + to);
}

std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix) {
    for (;;) {
        const std::string candidate = JoinPath(parent, MarkedName(prefix));
        if (::mkdir(candidate.c_str(), 0700) == 0) return candidate;
        if (errno != EEXIST) throw FileError::FromLastError("Cannot create a folder in " + parent);
    }
}

#endif

PendingFile::PendingFile(const std::string& folder, const std::string& prefix, Place place)
    : ownFolder_(place == Place::InOwnFolder ? CreateUniqueFolder(folder, prefix) : std::string()),
      unlessMoved_(CreateUniqueFile(place == Place::InOwnFolder ? ownFolder_.Path() : folder, prefix)) {}

PendingFile::OwnFolder::~OwnFolder() {
    if (!path_.empty()) RemoveEmptyDirectory(path_);
}

void PendingFile::MoveOver(const std::string& target, bool writeThrough) {
    MoveFileOver(Path(), target, writeThrough);
    unlessMoved_.Keep();
}
