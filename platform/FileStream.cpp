#include "platform/FileStream.h"

#include "platform/Exception.h"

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
const char* const ReadError = "Stream read error";
const char* const WriteError = "Stream write error";
}

#ifdef _WIN32

FileStream::FileStream(const std::string& path, Mode mode) : handle_(INVALID_HANDLE_VALUE) {
    const bool reading = mode == Mode::OpenRead;
    handle_ = CreateFileA(path.c_str(), reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                          0, nullptr, reading ? OPEN_EXISTING : CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        throw Exception((reading ? "Cannot open file " : "Cannot create file ") + path);
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
}

bool FileStream::IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_, bytes + total, ask, &got, nullptr)) throw Exception(ReadError);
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
        if (!WriteFile(handle_, bytes + total, ask, &put, nullptr) || put == 0)
            throw Exception(WriteError);
        total += put;
    }
}

void FileStream::Skip(std::uint64_t count) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count);
    if (!SetFilePointerEx(handle_, distance, nullptr, FILE_CURRENT)) throw Exception(ReadError);
}

std::uint64_t FileStream::Size() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) throw Exception(ReadError);
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::uint64_t FileStream::Position() const {
    LARGE_INTEGER zero{}, position{};
    if (!SetFilePointerEx(handle_, zero, &position, FILE_CURRENT)) throw Exception(ReadError);
    return static_cast<std::uint64_t>(position.QuadPart);
}

#else

// POSIX has no share modes; an exclusive advisory lock keeps our own handles apart,
// which is what the tests of held-open files need on this platform.
FileStream::FileStream(const std::string& path, Mode mode) : fd_(-1) {
    const bool reading = mode == Mode::OpenRead;
    fd_ = reading ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                  : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct stat info;
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0 && !reading && ::ftruncate(fd_, 0) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) throw Exception((reading ? "Cannot open file " : "Cannot create file ") + path);
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileStream::IsOpen() const { return fd_ >= 0; }

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t got = ::read(fd_, bytes + total, count - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Exception(ReadError);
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
        const ssize_t put = ::write(fd_, bytes + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw Exception(WriteError);
        total += static_cast<std::size_t>(put);
    }
}

void FileStream::Skip(std::uint64_t count) {
    if (::lseek(fd_, static_cast<off_t>(count), SEEK_CUR) < 0) throw Exception(ReadError);
}

std::uint64_t FileStream::Size() const {
    struct stat info;
    if (::fstat(fd_, &info) != 0) throw Exception(ReadError);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t FileStream::Position() const {
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0) throw Exception(ReadError);
    return static_cast<std::uint64_t>(position);
}

#endif

void FileStream::ReadExact(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count) throw Exception(ReadError);
}
