/*
 * A file opened for reading, or created empty for reading and writing, behind one interface:
 * Windows opens it with no sharing, POSIX with an exclusive advisory lock, and both refuse
 * anything but a regular file. Read returns fewer bytes only at end of file, ReadExact turns that
 * into an error, and Write either writes every byte or raises FileError. Each failure carries one
 * of the three action texts below with the system's reason.
 */
#include "platform/FileStream.h"

#include "platform/FileError.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// These become the action part of a FileError message, such as "Stream read error: the file ended
// early".
const char* const ReadError = "Stream read error";
const char* const WriteError = "Stream write error";
const char* const CloseError = "Stream close error";
}

#ifdef _WIN32

namespace {

DWORD Access(FileStream::Mode mode) { return mode == FileStream::Mode::OpenRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE; }
// CREATE_ALWAYS empties an existing file or makes a new one.
DWORD Disposition(FileStream::Mode mode) { return mode == FileStream::Mode::OpenRead ? OPEN_EXISTING : CREATE_ALWAYS; }

}  // namespace

FileStream::FileStream(const std::string& path, Mode mode) {
    // Share mode 0: while the stream is open no other handle can open the file.
    Take(CreateFileA(path.c_str(), Access(mode), 0, nullptr, Disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr), path, mode);
}

FileStream::FileStream(const std::wstring& path, Mode mode, const std::string& shownAs) {
    Take(CreateFileW(path.c_str(), Access(mode), 0, nullptr, Disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr), shownAs, mode);
}

void FileStream::Take(HANDLE handle, const std::string& path, Mode mode) {
    // The handle is owned before any check, so that a failure below leaves it in handle_ to be
    // closed with the stream.
    handle_.reset(handle);
    const std::string action = (mode == Mode::OpenRead ? "Cannot open file " : "Cannot create file ") + path;
    if (!handle_) throw FileError::FromLastError(action);
    // Pipes and devices open like files but never end or never take all bytes.
    if (GetFileType(handle_.get()) != FILE_TYPE_DISK) throw FileError(action, FileFault::NotRegularFile, "it is not a file");
}

void FileStream::Close() {
    // release gives up ownership before CloseHandle, so a failed close is reported once and the
    // handle is never closed again; a closed stream does nothing here.
    if (handle_ && !CloseHandle(handle_.release())) throw FileError::FromLastError(CloseError);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        // Each call asks for at most 1 GiB to fit a DWORD: 3 GiB is read in three calls.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_.get(), bytes + total, ask, &got, nullptr)) throw FileError::FromLastError(ReadError);
        // Zero bytes means end of file; the bytes so far are returned.
        if (got == 0) break;
        total += got;
    }
    return total;
}

void FileStream::Write(const void* buffer, std::size_t count) {
    std::size_t total = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (total < count) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle_.get(), bytes + total, ask, &put, nullptr)) throw FileError::FromLastError(WriteError);
        // A write that takes nothing would loop forever; it fails with the action text alone.
        if (put == 0) throw FileError(WriteError, FileFault::Other, std::string());
        total += put;
    }
}

void FileStream::Skip(std::uint64_t count) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count);
    if (!SetFilePointerEx(handle_.get(), distance, nullptr, FILE_CURRENT)) throw FileError::FromLastError(ReadError);
}

void FileStream::SeekTo(std::uint64_t position) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(position);
    if (!SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN)) throw FileError::FromLastError(ReadError);
}

void FileStream::Flush() {
    // FlushFileBuffers makes the system write its cached data to the disk before returning.
    if (!FlushFileBuffers(handle_.get())) throw FileError::FromLastError(WriteError);
}

std::uint64_t FileStream::Size() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_.get(), &size)) throw FileError::FromLastError(ReadError);
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::uint64_t FileStream::Position() const {
    LARGE_INTEGER zero{}, position{};
    // A move by zero from the current place returns that place.
    if (!SetFilePointerEx(handle_.get(), zero, &position, FILE_CURRENT)) throw FileError::FromLastError(ReadError);
    return static_cast<std::uint64_t>(position.QuadPart);
}

#else

// POSIX has no share modes; an exclusive advisory lock keeps our own handles apart,
// which is what the tests of held-open files need on this platform.
FileStream::FileStream(const std::string& path, Mode mode) {
    const bool reading = mode == Mode::OpenRead;
    const std::string action = (reading ? "Cannot open file " : "Cannot create file ") + path;
    // Without O_NONBLOCK opening a FIFO would wait for a writer; it is refused below.
    fd_.reset(reading ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                      : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd_) throw FileError::FromLastError(action);
    struct stat info;
    if (::fstat(fd_.get(), &info) != 0) throw FileError::FromLastError(action);
    if (!S_ISREG(info.st_mode)) throw FileError(action, FileFault::NotRegularFile, "it is not a regular file");
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) throw FileError::FromLastError(action);
    // Only a file that holds something is cut: truncating one just made empty would make
    // the file system flush it at close for nothing.
    if (!reading && info.st_size > 0 && ::ftruncate(fd_.get(), 0) != 0) throw FileError::FromLastError(action);
}

void FileStream::Close() {
    // The descriptor is gone whatever close says: it is never closed twice.
    if (fd_ && ::close(fd_.release()) != 0) throw FileError::FromLastError(CloseError);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t got = ::read(fd_.get(), bytes + total, count - total);
        if (got < 0) {
            // A read broken by a signal is tried again.
            if (errno == EINTR) continue;
            throw FileError::FromLastError(ReadError);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void FileStream::Write(const void* buffer, std::size_t count) {
    std::size_t total = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(fd_.get(), bytes + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw FileError::FromLastError(WriteError);
        if (put == 0) throw FileError(WriteError, FileFault::Other, std::string());
        total += static_cast<std::size_t>(put);
    }
}

void FileStream::Skip(std::uint64_t count) {
    // lseek may place the offset past the end of a file; Skip does not check against Size.
    if (::lseek(fd_.get(), static_cast<off_t>(count), SEEK_CUR) < 0) throw FileError::FromLastError(ReadError);
}

void FileStream::SeekTo(std::uint64_t position) {
    if (::lseek(fd_.get(), static_cast<off_t>(position), SEEK_SET) < 0) throw FileError::FromLastError(ReadError);
}

void FileStream::Flush() {
    // fsync writes the file's data and metadata to the device.
    if (::fsync(fd_.get()) != 0) throw FileError::FromLastError(WriteError);
}

std::uint64_t FileStream::Size() const {
    struct stat info;
    if (::fstat(fd_.get(), &info) != 0) throw FileError::FromLastError(ReadError);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t FileStream::Position() const {
    const off_t position = ::lseek(fd_.get(), 0, SEEK_CUR);
    if (position < 0) throw FileError::FromLastError(ReadError);
    return static_cast<std::uint64_t>(position);
}

#endif

void FileStream::ReadExact(void* buffer, std::size_t count) {
    // Read stops short only at end of file, so a short count means the file ended first; the bytes
    // already read stay in the buffer and the position has moved past them.
    if (Read(buffer, count) != count) throw FileError(ReadError, FileFault::Other, "the file ended early");
}
