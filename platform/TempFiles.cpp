#include "platform/TempFiles.h"

#include "platform/FileError.h"
#include "platform/UniqueFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <sys/stat.h>
#endif

#ifdef _WIN32

std::string SystemTempDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    if (length == 0 || length >= MAX_PATH) return std::string();
    return std::string(buffer, length);
}

#else

// TMPDIR as set, or /tmp; a TMPDIR that names no folder leaves the system without one.
std::string SystemTempDirectory() {
    const char* variable = std::getenv("TMPDIR");
    std::string directory = variable && *variable ? variable : "/tmp";
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::string();
    if (directory.back() != '/') directory += '/';
    return directory;
}

#endif

std::string CreateUniqueTempFile(const std::string& directory, const std::string& prefix) {
    try {
        return CreateUniqueFile(directory, prefix);
    } catch (const FileError&) {
        return std::string();
    }
}
