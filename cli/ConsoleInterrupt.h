#pragma once

#include "platform/CancelRequest.h"

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

// While one lives, Ctrl+C (and Ctrl+Break on Windows, SIGINT natively) does not end kiv
// but asks the work to stop at its next file: the handler only sets a flag, which
// Requested() reads. A SIGINT that was ignored when it is made (a job started in the
// background) stays ignored. One lives at a time.
class ConsoleInterrupt : public CancelRequest {
public:
    ConsoleInterrupt();
    ~ConsoleInterrupt() override;
    ConsoleInterrupt(const ConsoleInterrupt&) = delete;
    ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;

    bool Requested() override;

private:
#ifndef _WIN32
    struct sigaction previous_ {};
    bool installed_ = false;
#endif
};

#ifdef _WIN32
// What the system calls, on a thread of its own, for Ctrl+C, Ctrl+Break or a console
// closing while a ConsoleInterrupt lives: true for the two keys, which it has handled.
BOOL WINAPI OnConsoleControl(DWORD event);
#endif

// What a long kiv command looks at: the request its caller gave (a test's), or else
// Ctrl+C for as long as this lives.
class CommandCancel {
public:
    explicit CommandCancel(CancelRequest* given) : given_(given) {
        if (!given_) interrupt_.emplace();
    }
    CancelRequest& Request() { return given_ ? *given_ : *interrupt_; }

private:
    CancelRequest* given_;
    std::optional<ConsoleInterrupt> interrupt_;
};
