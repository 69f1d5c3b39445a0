#include "cli/ConsoleInterrupt.h"

#include <atomic>

namespace {

// Set by the handler, which may run on a thread of its own (Windows) or in the middle of
// any code (a signal): a lock-free atomic is safe in both.
std::atomic<bool> interrupted{false};
static_assert(ATOMIC_BOOL_LOCK_FREE == 2, "the flag must be safe to set from a signal handler");

#ifndef _WIN32
void OnInterrupt(int) { interrupted = true; }
#endif

}  // namespace

#ifdef _WIN32

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}

ConsoleInterrupt::ConsoleInterrupt() {
    interrupted = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

ConsoleInterrupt::~ConsoleInterrupt() { SetConsoleCtrlHandler(OnConsoleControl, FALSE); }

#else

ConsoleInterrupt::ConsoleInterrupt() {
    interrupted = false;
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads and writes the signal interrupts go on where they were.
    action.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGINT, &action, &previous_) == 0;
}

ConsoleInterrupt::~ConsoleInterrupt() {
    if (installed_) sigaction(SIGINT, &previous_, nullptr);
}

#endif

bool ConsoleInterrupt::Requested() { return interrupted; }
