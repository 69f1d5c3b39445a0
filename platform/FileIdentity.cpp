/*
 * Reads a file's volume and file number: on Windows from a handle opened without data access,
 * natively from stat; a failure at any step leaves the identity unknown, which never compares
 * equal.
 */
#include "platform/FileIdentity.h"

#ifdef _WIN32
#include "platform/SystemHandles.h"
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32

namespace {

FileIdentity IdentityOfOpened(const FileHandle& file) {
    FileIdentity identity;
    BY_HANDLE_FILE_INFORMATION information;
    if (!file || !GetFileInformationByHandle(file.get(), &information)) return identity;
    identity.volume = information.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves; the high one goes above.
    identity.file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.known = true;
    return identity;
}

// No access to the data is asked for, so no share mode of another handle refuses it.
const DWORD AnySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    return IdentityOfOpened(
        FileHandle(CreateFileA(path.c_str(), 0, AnySharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

FileIdentity IdentityOf(const std::wstring& path) {
    return IdentityOfOpened(
        FileHandle(CreateFileW(path.c_str(), 0, AnySharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

#else

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat information;
    // stat follows a symbolic link, so the identity is that of the file it leads to.
    if (::stat(path.c_str(), &information) != 0) return identity;
    identity.volume = static_cast<std::uint64_t>(information.st_dev);
    identity.file = static_cast<std::uint64_t>(information.st_ino);
    identity.known = true;
    return identity;
}

#endif
