#include "platform/FileIdentity.h"

#ifdef _WIN32
#include "platform/SystemHandles.h"
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    // No access to the data is asked for, so no share mode of another handle refuses it.
    const FileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!file || !GetFileInformationByHandle(file.get(), &information)) return identity;
    identity.volume = information.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.known = true;
    return identity;
}

#else

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat information;
    if (::stat(path.c_str(), &information) != 0) return identity;
    identity.volume = static_cast<std::uint64_t>(information.st_dev);
    identity.file = static_cast<std::uint64_t>(information.st_ino);
    identity.known = true;
    return identity;
}

#endif
