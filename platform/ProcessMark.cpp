#include "platform/ProcessMark.h"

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
    std::snprintf(mark, sizeof mark, "~%c%lX~%lX", SystemTag, CurrentProcessId(), nextNumber++);
    return prefix + mark;
}

bool IsLeftoverName(const std::string& name) {
    // prefix "~" tag id "~" number, and nothing else: an extension or any other
    // character makes it a name we never made.
    for (const char* prefix : PrivateNamePrefixes) {
        const std::size_t length = std::strlen(prefix);
        if (name.compare(0, length, prefix) != 0 || name.size() < length + 2 || name[length] != '~' ||
            name[length + 1] != SystemTag)
            continue;
        const std::size_t idEnd = name.find('~', length + 2);
        if (idEnd == std::string::npos) return false;
        const std::string id = name.substr(length + 2, idEnd - length - 2);
        if (!IsUpperHex(id) || !IsUpperHex(name.substr(idEnd + 1))) return false;
        const unsigned long process = std::strtoul(id.c_str(), nullptr, 16);
        return process != CurrentProcessId() && !ProcessRuns(process);
    }
    return false;
}

#ifdef _WIN32

bool ProcessRuns(unsigned long id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

bool ProcessRuns(unsigned long id) {
    if (id == 0 || id > 0x7FFFFFFF) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

#endif
