#include "cli/ConsoleInterrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

#ifdef _WIN32

// The handler is the console's while an interrupt lives, and only then: removing it
// succeeds exactly while it is there.
bool HandlerRegistered() {
    if (!SetConsoleCtrlHandler(OnConsoleControl, FALSE)) return false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    return true;
}

TEST(ConsoleInterrupt, CtrlCAndCtrlBreakAskTheWorkToStopWhileOneLives) {
    const struct {
        const char* what;
        DWORD event;
        bool handled;
    } events[] = {
        {"Ctrl+C", CTRL_C_EVENT, true},
        {"Ctrl+Break", CTRL_BREAK_EVENT, true},
        {"the console closing, which still ends kiv", CTRL_CLOSE_EVENT, false},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.what);
        {
            ConsoleInterrupt interrupt;
            EXPECT_TRUE(HandlerRegistered());
            EXPECT_FALSE(interrupt.Requested());
            EXPECT_EQ(OnConsoleControl(e.event) != FALSE, e.handled);
            EXPECT_EQ(interrupt.Requested(), e.handled);
        }
        EXPECT_FALSE(HandlerRegistered());
    }
}

#else

using SignalHandler = void (*)(int);

SignalHandler CurrentHandler() {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler;
}

void TestsOwnHandler(int) {}

// Without the interrupt, SIGINT would end the test process here.
TEST(ConsoleInterrupt, SigintAsksTheWorkToStopWhileOneLives) {
    const SignalHandler before = std::signal(SIGINT, TestsOwnHandler);
    {
        ConsoleInterrupt interrupt;
        EXPECT_FALSE(interrupt.Requested());
        std::raise(SIGINT);
        EXPECT_TRUE(interrupt.Requested());
    }
    EXPECT_EQ(CurrentHandler(), TestsOwnHandler) << "the handling before is back";
    ConsoleInterrupt again;
    EXPECT_FALSE(again.Requested()) << "a new one starts unasked";
    std::signal(SIGINT, before);
}

// A job started in the background of a shell ignores SIGINT, and goes on ignoring it.
TEST(ConsoleInterrupt, AnIgnoredSigintStaysIgnored) {
    const SignalHandler before = std::signal(SIGINT, SIG_IGN);
    {
        ConsoleInterrupt interrupt;
        EXPECT_EQ(CurrentHandler(), SIG_IGN);
        std::raise(SIGINT);
        EXPECT_FALSE(interrupt.Requested());
    }
    EXPECT_EQ(CurrentHandler(), SIG_IGN);
    std::signal(SIGINT, before);
}

#endif

}  // namespace
