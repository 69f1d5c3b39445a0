/*
 * Writes and reads the marks that private names carry: MarkedName builds prefix, "~", this
 * system's tag, the process id and a per-process number in upper-case hex, and ParseMark takes a
 * name apart by that layout for the name tests, where IsLeftoverName asks ProcessRuns whether the
 * marked process still lives.
 */
#include "platform/ProcessMark.h"

#include "platform/WriterLock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// The programs of both systems may write into one folder (a native kiv and kiv.exe under
// Wine): process ids of the other system mean nothing here.
#ifdef _WIN32
constexpr char SystemTag = 'w';
unsigned long CurrentProcessId() { return GetCurrentProcessId(); }
#else
constexpr char SystemTag = 'p';
unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }
#endif

std::atomic<unsigned long> nextNumber{0};

bool IsUpperHex(const std::string& text) {
    if (text.empty() || text.size() > 8) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

std::string MarkedName(const std::string& prefix) {
    char mark[40];
    // Process 6699 and number 10 give "~w1A2B~A" under Windows; %lX writes upper case, as
    // IsUpperHex requires.
    std::snprintf(mark, sizeof mark, "~%c%lX~%lX", SystemTag, CurrentProcessId(), nextNumber++);
    return prefix + mark;
}

namespace {

// The parts of a marked name: prefix "~" tag id "~" number, and nothing else: an
// extension or any other character makes it a name we never made.
struct Mark {
    std::string prefix;
    char tag = 0;
    unsigned long process = 0;
    std::size_t processEnd = 0;
};

bool ParseMark(const std::string& name, Mark& mark) {
    for (const char* prefix : PrivateNamePrefixes) {
        const std::size_t length = std::strlen(prefix);
        // For "BVK~w1A2B~3": BVK matches, name[3] is "~", the tag is "w", the id runs from 5 to
        // the "~" at 9, giving "1A2B", "3" follows, and processEnd 9 covers "BVK~w1A2B".
        if (name.compare(0, length, prefix) != 0 || name.size() < length + 2 || name[length] != '~' ||
            (name[length + 1] != 'w' && name[length + 1] != 'p'))
            continue;
        const std::size_t idEnd = name.find('~', length + 2);
        if (idEnd == std::string::npos) return false;
        const std::string id = name.substr(length + 2, idEnd - length - 2);
        if (!IsUpperHex(id) || !IsUpperHex(name.substr(idEnd + 1))) return false;
        mark.prefix = prefix;
        mark.tag = name[length + 1];
        mark.process = std::strtoul(id.c_str(), nullptr, 16);
        mark.processEnd = idEnd;
        return true;
    }
    return false;
}

}  // namespace

bool IsLeftoverName(const std::string& name) {
    Mark mark;
    // Only marks of this system count, since an id from the other system could name an unrelated
    // process here.
    if (!ParseMark(name, mark) || mark.tag != SystemTag) return false;
    return mark.process != CurrentProcessId() && !ProcessRuns(mark.process);
}

bool IsPrivateName(const std::string& name) {
    Mark mark;
    return ParseMark(name, mark) || IsLockFileName(name);
}

bool SameMarkedProcess(const std::string& a, const std::string& b) {
    Mark first, second;
    // Compares up to the second "~", so prefix, tag and id must match while the numbers may
    // differ.
    return ParseMark(a, first) && ParseMark(b, second) && a.compare(0, first.processEnd, b, 0, second.processEnd) == 0;
}

#ifdef _WIN32

bool ProcessRuns(unsigned long id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    // A process that exists but may not be opened still counts as running.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

bool ProcessRuns(unsigned long id) {
    // kill with 0 would test the whole process group, and a larger id would turn negative as
    // pid_t; EPERM means the process exists.
    if (id == 0 || id > 0x7FFFFFFF) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

#endif
