/*
 * Path splitting and file queries, in a Windows form over the ANSI system calls and a native POSIX
 * form; JoinPath, ExtractFileName and ExtractFileDir below are shared and rest only on
 * IsPathDelimiter. On Windows names are compared through UTF-16 with the system's invariant upper
 * case, the way the file system matches them, and SameFileName and FileNameLess build on that
 * comparison.
 */
#include "platform/FileNames.h"

#ifdef _WIN32
#include "platform/CodePageNames.h"
#include "platform/FindHandle.h"

#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

bool IsPathDelimiter(char c) { return c == '\\' || c == '/' || c == ':'; }

std::string ExpandFileName(const std::string& name) {
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    // MAX_PATH covers most paths; a longer result makes the call return the size needed,
    // terminator included, and fill nothing.
    const DWORD length = GetFullPathNameA(name.c_str(), MAX_PATH, buffer, &filePart);
    if (length == 0) return name;
    if (length < MAX_PATH) return std::string(buffer, length);
    std::string large(length, '\0');
    const DWORD written = GetFullPathNameA(name.c_str(), length, large.data(), &filePart);
    // The second call returns the length without the terminator; any other result, such as a path
    // that grew between the calls, gives back the name as it was.
    large.resize(written < length ? written : 0);
    return large.empty() ? name : large;
}

std::string ExtractFileDrive(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    // "\\server\share\x" keeps all before the second separator after the leading pair, giving
    // "\\server\share".
    if (path.size() >= 2 && isSlash(path[0]) && isSlash(path[1])) {
        std::size_t i = 2;
        int separators = 0;
        while (i < path.size()) {
            if (isSlash(path[i]) && ++separators == 2) break;
            ++i;
        }
        return path.substr(0, i);
    }
    return std::string();
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool MakeDirectory(const std::string& path) {
    // A directory already there counts as success; a file of that name fails both calls.
    return CreateDirectoryA(path.c_str(), nullptr) != 0 || DirectoryExists(path);
}

bool RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

namespace {

// Upper case by the system's own table, without linguistic rules: the case the file
// system folds names to. Windows XP has this; it lacks CompareStringOrdinal.
std::wstring FileSystemUpperCase(const std::wstring& text) {
    std::wstring upper(text.size(), L'\0');
    // An empty text is returned as it is without asking the system.
    if (!text.empty())
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()), upper.data(),
                     static_cast<int>(upper.size()));
    return upper;
}

}  // namespace

int CompareFileNames(const std::string& a, const std::string& b) {
    // Ordinal: UTF-16 code units compared as numbers, as the file system compares names.
    const int order = FileSystemUpperCase(WideFromAnsi(a)).compare(FileSystemUpperCase(WideFromAnsi(b)));
    // The sign is reduced to -1, 0 or 1; "readme.TXT" and "README.txt" fold to the same text and
    // give 0.
    return (order > 0) - (order < 0);
}

std::int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::int64_t DirectoryEntrySize(const std::string& path) {
    // The attribute mask 63 of the class library admits every kind of entry, which is
    // what FindFirstFile always does.
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA(ExpandFileName(path).c_str(), &entry));
    if (!search) return -1;
    // Only the low 32 bits are kept and read as signed: an entry of 5 GiB gives 1 GiB, one of 3
    // GiB a negative number.
    return static_cast<std::int32_t>(entry.nFileSizeLow);
}

#else

bool IsPathDelimiter(char c) { return c == '/'; }

std::string ExpandFileName(const std::string& name) {
    // An absolute name is kept as it is; a relative one is appended to the current directory with
    // no "." or ".." resolved.
    if (!name.empty() && name[0] == '/') return name;
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return name;
    std::string directory(buffer);
    if (directory.back() != '/') directory += '/';
    return directory + name;
}

std::string ExtractFileDrive(const std::string&) { return std::string(); }

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || DirectoryExists(path); }

bool RemoveEmptyDirectory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

int CompareFileNames(const std::string& a, const std::string& b) { return a.compare(b); }

std::int64_t FileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t DirectoryEntrySize(const std::string& path) {
    struct stat info;
    // lstat reports a symbolic link itself rather than its target, as a directory search does.
    if (::lstat(ExpandFileName(path).c_str(), &info) != 0) return -1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(info.st_size));
}

#endif

bool SameFileName(const std::string& a, const std::string& b) { return CompareFileNames(a, b) == 0; }

std::string JoinPath(const std::string& folder, const std::string& name) {
    // On Windows ':' counts as a delimiter, so "C:" and "x" join to "C:x", relative to that
    // drive's current folder, while "C:\" and "x" give "C:\x".
    if (folder.empty() || IsPathDelimiter(folder.back())) return folder + name;
    return folder + PathDelimiter + name;
}

std::string ExtractFileName(const std::string& path) {
    // Scans back from the end: "C:\a\b.txt" gives "b.txt", "C:x" gives "x".
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathDelimiter(path[i - 1])) return path.substr(i);
    return path;
}

std::string ExtractFileDir(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathDelimiter(path[end - 1])) --end;
    // Drop the last separator unless it is the root's own ("C:\", "/").
    if (end > 1 && path[end - 1] != ':' && !IsPathDelimiter(path[end - 2])) --end;
    // "C:\a\b.txt" gives "C:\a"; "C:\b.txt" gives "C:\" since the separator follows ':'; "/x"
    // gives "/" since end is 1.
    return path.substr(0, end);
}
