#include "platform/WriterLock.h"

#include "platform/FileIdentity.h"
#include "platform/FileNames.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "platform/CodePageNames.h"
#else
#include <cerrno>
#include <climits>
#include <clocale>
#include <cwctype>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#endif

namespace {

const std::string LockPrefix = "BVL~";
// The first line of every lock file: what the cleanup looks for before it removes one.
const std::string LockWords = "Brimvel lock\r\n";

// The byte a holder keeps locked: at 4 GiB, past anything the file holds, so that reading
// the holder's words is never refused (Windows' locks bar reads too). Wine keeps the
// locks of Windows programs as the host's own, so the native kiv sees them as well.
constexpr std::uint64_t LockedByte = std::uint64_t(1) << 32;

// A lock file whose holder has just let go may be on its way out: another try then.
constexpr int Attempts = 50;

std::string LockFileName(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%s%016llX", LockPrefix.c_str(), static_cast<unsigned long long>(hash));
    return name;
}

// Windows leaves out trailing dots and blanks of a name: "a.kiv." is "a.kiv".
std::string WithoutTrailingDotsAndBlanks(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

// The holder's words: "<program> (process N) <work>".
std::string HolderText(const std::string& program, unsigned long process, const std::string& work) {
    return program + " (process " + std::to_string(process) + ") " + work;
}

// The holder named in a lock file's text; a file still empty (its holder has only just
// made it) names nobody yet.
std::string HolderIn(const std::string& text) {
    const std::string key = "holder=";
    const std::size_t at = text.find(key);
    if (text.compare(0, LockWords.size(), LockWords) != 0 || at == std::string::npos) return "another run of Brimvel";
    const std::size_t end = text.find_first_of("\r\n", at);
    return text.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

}  // namespace

bool IsLockFileName(const std::string& name) {
    if (name.size() != LockPrefix.size() + 16 || name.compare(0, LockPrefix.size(), LockPrefix) != 0) return false;
    for (std::size_t i = LockPrefix.size(); i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F'))) return false;
    return true;
}

WriterLock::WriterLock(const std::string& path, const std::string& work) {
    const std::string full = ExpandFileName(path);
    std::string folded;
#ifdef _WIN32
    // The system's own upper case, as the file system compares names, spelled in UTF-8 so
    // that the native kiv, which reads names in UTF-8, makes the same key.
    const std::wstring wide = WideFromAnsi(WithoutTrailingDotsAndBlanks(ExtractFileName(full)));
    std::wstring upper(wide.size(), L'\0');
    if (!wide.empty())
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()), upper.data(),
                     static_cast<int>(upper.size()));
    folded.resize(upper.size() * 3);
    folded.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, upper.data(), static_cast<int>(upper.size()),
                                                               folded.data(), static_cast<int>(folded.size()), nullptr, nullptr)));
#else
    // Unicode's upper case of a UTF-8 name, as Windows folds it; a name that is no UTF-8
    // is taken as it is.
    const std::string name = WithoutTrailingDotsAndBlanks(ExtractFileName(full));
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::mbstate_t state{};
    const locale_t previous = utf8 ? ::uselocale(utf8) : static_cast<locale_t>(nullptr);
    bool valid = utf8 != nullptr;
    for (std::size_t at = 0; valid && at < name.size();) {
        wchar_t c;
        const std::size_t length = std::mbrtowc(&c, name.data() + at, name.size() - at, &state);
        if (length == 0 || length > name.size() - at) {
            valid = false;
            break;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t out{};
        const std::size_t written = std::wcrtomb(bytes, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))), &out);
        if (written == static_cast<std::size_t>(-1)) valid = false;
        else folded.append(bytes, written);
        at += length;
    }
    if (utf8) {
        ::uselocale(previous);
        ::freelocale(utf8);
    }
    if (!valid) folded = name;
#endif
    Take(ExtractFileDir(full), folded, work);
}

WriterLock::WriterLock(const std::string& folder, const std::string& kind, const std::string& work) {
    // A character no file name holds keeps the key apart from every file's.
    Take(ExpandFileName(folder), ":" + kind, work);
}

#ifdef _WIN32

namespace {

std::string ProgramName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string("Brimvel") : ExtractFileName(std::string(path, length));
}

bool LockByte(HANDLE file) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(LockedByte);
    at.OffsetHigh = static_cast<DWORD>(LockedByte >> 32);
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

std::string ReadText(HANDLE file) {
    std::string text(512, '\0');
    OVERLAPPED at{};
    DWORD read = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, &at)) read = 0;
    text.resize(read);
    return text;
}

bool SameFile(HANDLE file, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return false;
    const FileIdentity named = IdentityOf(path);
    FileIdentity held;
    held.volume = information.dwVolumeSerialNumber;
    held.file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    held.known = true;
    return held == named;
}

// Opens the lock file, made when missing. Every run lets others read, write and remove it.
FileHandle OpenLockFile(const std::string& path, DWORD disposition) {
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
}

}  // namespace

void WriterLock::Take(const std::string& folder, const std::string& key, const std::string& work) {
    const std::string path = JoinPath(folder, LockFileName(key));
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        FileHandle file = OpenLockFile(path, OPEN_ALWAYS);
        if (!file) {
            // Refused while a lock file is there: its holder is removing it.
            if (GetLastError() == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
                Sleep(10);
                continue;
            }
            return;
        }
        if (!LockByte(file.get())) {
            heldByAnother_ = true;
            holder_ = HolderIn(ReadText(file.get()));
            return;
        }
        // The name may have gone from the file between its opening and its lock; a file of
        // that name that is not ours is never written over.
        if (!SameFile(file.get(), path)) continue;
        const std::string found = ReadText(file.get());
        if (!found.empty() && found.compare(0, LockWords.size(), LockWords) != 0) return;
        const std::string text =
            LockWords + "holder=" + HolderText(ProgramName(), GetCurrentProcessId(), work) + "\r\n";
        DWORD written = 0;
        // Reading moved the file's position.
        SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
        if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) return;
        SetEndOfFile(file.get());
        path_ = path;
        lock_ = std::move(file);
        return;
    }
}

// The name goes while the lock is still held, so that no run takes a file on its way out.
WriterLock::~WriterLock() {
    if (lock_) DeleteFileA(path_.c_str());
}

bool RemoveAbandonedLock(const std::string& path) {
    const FileHandle file = OpenLockFile(path, OPEN_EXISTING);
    if (!file || ReadText(file.get()).compare(0, LockWords.size(), LockWords) != 0) return false;
    // A lock its holder still keeps stays.
    if (!LockByte(file.get()) || !SameFile(file.get(), path)) return false;
    return DeleteFileA(path.c_str()) != 0;
}

#else

namespace {

std::string ProgramName() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length <= 0 ? std::string("kiv") : ExtractFileName(std::string(path, static_cast<std::size_t>(length)));
}

// An open-file-description lock: it bars another descriptor of this very process too, and
// it meets the locks Wine takes for Windows programs.
bool LockByte(int fd) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(LockedByte);
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

std::string ReadText(int fd) {
    std::string text(512, '\0');
    const ssize_t read = ::pread(fd, text.data(), text.size(), 0);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

bool SameFile(int fd, const std::string& path) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

void WriterLock::Take(const std::string& folder, const std::string& key, const std::string& work) {
    const std::string path = JoinPath(folder, LockFileName(key));
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!file) return;
        if (!LockByte(file.get())) {
            // A file system without such locks gives no lock at all.
            if (errno != EAGAIN && errno != EACCES) return;
            heldByAnother_ = true;
            holder_ = HolderIn(ReadText(file.get()));
            return;
        }
        // The name may have gone from the file between its opening and its lock; a file of
        // that name that is not ours is never written over.
        if (!SameFile(file.get(), path)) continue;
        const std::string found = ReadText(file.get());
        if (!found.empty() && found.compare(0, LockWords.size(), LockWords) != 0) return;
        const std::string text =
            LockWords + "holder=" + HolderText(ProgramName(), static_cast<unsigned long>(::getpid()), work) + "\n";
        if (::ftruncate(file.get(), 0) != 0 ||
            ::pwrite(file.get(), text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            return;
        path_ = path;
        lock_ = std::move(file);
        return;
    }
}

// The name goes while the lock is still held, so that no run takes a file on its way out.
WriterLock::~WriterLock() {
    if (lock_) ::unlink(path_.c_str());
}

bool RemoveAbandonedLock(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!file || ReadText(file.get()).compare(0, LockWords.size(), LockWords) != 0) return false;
    if (!LockByte(file.get()) || !SameFile(file.get(), path)) return false;
    return ::unlink(path.c_str()) == 0;
}

#endif
