#include "platform/UniqueFiles.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"

#ifdef _WIN32
#include <cstdio>

#include <windows.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsPathDelimiter(folder.back())) return folder + name;
    return folder + PathDelimiter + name;
}

}  // namespace

#ifdef _WIN32

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
    char buffer[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, buffer) == 0)
        throw FileError::FromLastError("Cannot create a new file in " + folder);
    return buffer;
}

void MoveFileOver(const std::string& from, const std::string& to, bool writeThrough) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0);
    if (!MoveFileExA(from.c_str(), to.c_str(), flags)) throw FileError::FromLastError("Cannot replace " + to);
}

std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix) {
    // The tick count and the process id make a clash unlikely; a clash only costs a retry.
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%lX", static_cast<unsigned long>((seed + attempt) & 0xFFFFFF));
        const std::string candidate = Joined(parent, prefix + suffix);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw FileError::FromLastError("Cannot create a folder in " + parent);
}

#else

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
    std::string pattern = Joined(folder, prefix + "XXXXXX");
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw FileError::FromLastError("Cannot create a new file in " + folder);
    ::close(fd);
    return pattern;
}

void MoveFileOver(const std::string& from, const std::string& to, bool writeThrough) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError::FromLastError("Cannot replace " + to);
    if (!writeThrough) return;
    // The new name is on the disk once the folder that holds it is.
    const int folder = ::open(ExtractFileDir(ExpandFileName(to)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = Joined(parent, prefix + "XXXXXX");
    if (!::mkdtemp(pattern.data())) throw FileError::FromLastError("Cannot create a folder in " + parent);
    return pattern;
}

#endif

PendingFile::PendingFile(const std::string& folder, const std::string& prefix)
    : unlessMoved_(CreateUniqueFile(folder, prefix)) {}

void PendingFile::MoveOver(const std::string& target, bool writeThrough) {
    MoveFileOver(Path(), target, writeThrough);
    unlessMoved_.Keep();
}

PrivateFolder::PrivateFolder(const std::string& parent, const std::string& prefix)
    : path_(CreateUniqueFolder(parent, prefix)) {}

PrivateFolder::~PrivateFolder() {
    for (const std::string& file : files_) RemoveFile(file);
    RemoveEmptyDirectory(path_);
}

std::string PrivateFolder::Add(const std::string& name) {
    files_.push_back(Joined(path_, name));
    return files_.back();
}
