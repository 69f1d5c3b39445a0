#include "platform/WriterLock.h"

#include "platform/FileNames.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace {

// A short name for the lock of a path: kernel object names are limited in length and
// may not hold every character a path may.
std::string LockName(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) {
#ifdef _WIN32
        // Windows tells file names apart without regard to case.
        c = static_cast<unsigned char>(std::toupper(c));
#endif
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[48];
    std::snprintf(name, sizeof name, "BrimvelWriting-%016llX", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

#ifdef _WIN32

WriterLock::WriterLock(const std::string& path) {
    KernelHandle mutex(CreateMutexA(nullptr, FALSE, ("Local\\" + LockName(ExpandFileName(path))).c_str()));
    if (!mutex) return;
    // An abandoned lock is one whose owner was killed: it is this run's now.
    const DWORD waited = WaitForSingleObject(mutex.get(), 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) lock_ = std::move(mutex);
    else heldByAnother_ = true;
}

WriterLock::~WriterLock() {
    if (lock_) ReleaseMutex(lock_.get());
}

#else

namespace {

// The full path with the folder's links resolved, so that two spellings of one name meet.
std::string CanonicalPath(const std::string& path) {
    const std::string full = ExpandFileName(path);
    char folder[PATH_MAX];
    if (!::realpath(ExtractFileDir(full).c_str(), folder)) return full;
    return std::string(folder) + "/" + ExtractFileName(full);
}

}  // namespace

// A socket bound to a name in Linux's abstract namespace: no file to leave behind, and the
// name is free again the moment its process ends, however it ends.
WriterLock::WriterLock(const std::string& path) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = LockName(CanonicalPath(path));
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) lock_ = std::move(socket);
    else heldByAnother_ = errno == EADDRINUSE;
}

WriterLock::~WriterLock() = default;

#endif
