#include "platform/TempFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

#ifdef _WIN32

std::string SystemTempDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    if (length == 0 || length >= MAX_PATH) return std::string();
    return std::string(buffer, length);
}

std::string CreateUniqueTempFile(const std::string& directory, const std::string& prefix) {
    char buffer[MAX_PATH];
    if (GetTempFileNameA(directory.c_str(), prefix.c_str(), 0, buffer) == 0) return std::string();
    return buffer;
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

std::string CreateUniqueTempFile(const std::string& directory, const std::string& prefix) {
    std::string pattern = directory;
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return std::string();
    ::close(fd);
    return name.data();
}

#endif
