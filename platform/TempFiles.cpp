#include "platform/TempFiles.h"

#include "platform/FileError.h"
#include "platform/UniqueFiles.h"

#ifdef _WIN32
#include "platform/CodePageNames.h"

#include <windows.h>
#else
#include <cstdlib>
#include <sys/stat.h>
#endif

#ifdef _WIN32

// GetTempPathA would spell a folder the code page cannot write with "?" in it, a name no
// function opens (a Cyrillic user name on a Western system): the wide path is asked for
// and spelled as the ANSI functions can use it, or not at all.
std::string SystemTempDirectory() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    if (length == 0 || length >= MAX_PATH) return std::string();
    return AnsiPathOf(std::wstring(buffer, length));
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
