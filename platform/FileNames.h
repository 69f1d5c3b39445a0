#pragma once

#include <cstdint>
#include <string>

// File-name routines over the operating system's own rules. On Windows "\" and "/"
// separate folders and ":" ends a drive; natively only "/" separates.
bool IsPathDelimiter(char c);
// The delimiter this platform writes between folder names.
#ifdef _WIN32
constexpr char PathDelimiter = '\\';
#else
constexpr char PathDelimiter = '/';
#endif
// The folder and the name with one delimiter between them (none added after a folder
// that ends with one, or to an empty folder).
std::string JoinPath(const std::string& folder, const std::string& name);
// The full path of a name, resolved against the current directory now.
std::string ExpandFileName(const std::string& name);
// The bare name: the text after the last delimiter (the whole text without one).
std::string ExtractFileName(const std::string& path);
// "C:" for "C:\x", "\\server\share" for a network path, empty otherwise.
std::string ExtractFileDrive(const std::string& path);
// The path less its last component, without a trailing delimiter.
std::string ExtractFileDir(const std::string& path);
// True when the name is an existing file; a directory does not count.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Deletes a file; true when it is gone.
bool RemoveFile(const std::string& path);
// Orders two file names as the file system tells them apart: below 0, 0 or above 0.
// Windows ignores case, character by character; it does not collate (sharp s and "ss",
// or a name with a soft hyphen and one without, are different files).
int CompareFileNames(const std::string& a, const std::string& b);
// Compares two file names as the file system does.
bool SameFileName(const std::string& a, const std::string& b);
// The size of the file at the path, -1 when there is none. Unlike DirectoryEntrySize it
// looks the one name up rather than searching its folder (a search reads the whole
// folder under Wine).
std::int64_t FileSize(const std::string& path);
// Size recorded in the file's directory entry, -1 when there is no such entry.
std::int64_t DirectoryEntrySize(const std::string& path);
// Creates one folder level; true when it exists afterwards.
bool MakeDirectory(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);
