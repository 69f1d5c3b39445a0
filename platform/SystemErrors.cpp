/*
 * Gives the calling thread's last system error, the system's text for a code and the kind of fault
 * it stands for, from Win32 under Windows and from errno elsewhere.
 */
#include "platform/SystemErrors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

#ifdef _WIN32

unsigned long LastSystemError() { return GetLastError(); }
void SetLastSystemError(unsigned long code) { SetLastError(code); }

std::string SystemErrorText(unsigned long code) {
    char buffer[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // A code without system text, or whose text does not fit the buffer (length 0), reads "Error
    // 1234".
    return text.empty() ? "Error " + std::to_string(code) : text;
}

FileFault ClassifySystemError(unsigned long code) {
    switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileFault::HeldOpen;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFault::DiskFull;
    default:
        return FileFault::Other;
    }
}

#else

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }
void SetLastSystemError(unsigned long code) { errno = static_cast<int>(code); }

std::string SystemErrorText(unsigned long code) { return std::strerror(static_cast<int>(code)); }

FileFault ClassifySystemError(unsigned long code) {
    switch (static_cast<int>(code)) {
    case EWOULDBLOCK:
        return FileFault::HeldOpen;
    case ENOSPC:
    // A full quota stops the writer just as a full disk does.
    case EDQUOT:
        return FileFault::DiskFull;
    default:
        return FileFault::Other;
    }
}

#endif
