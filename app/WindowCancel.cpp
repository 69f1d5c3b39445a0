#include "app/WindowCancel.h"

#include "app/InputQueue.h"

namespace {

// The input is looked at this often at most: each look is a trip to the system (to
// Wine's server under Wine), and thousands of small files go by in a second.
constexpr DWORD InputLookMs = 20;

}  // namespace

void WindowCancel::Offer(const std::string& work) {
    work_ = work;
    requested_ = false;
    lookedAt_ = GetTickCount() - InputLookMs;
    EnableWindow(button_, TRUE);
    ShowWindow(button_, SW_SHOW);
    UpdateWindow(button_);
}

void WindowCancel::Withdraw() {
    work_.clear();
    ShowWindow(button_, SW_HIDE);
}

void WindowCancel::Request() {
    requested_ = true;
    EnableWindow(button_, FALSE);
    UpdateWindow(button_);
}

bool WindowCancel::Requested() {
    const DWORD now = GetTickCount();
    if (!requested_ && !work_.empty() && now - lookedAt_ >= InputLookMs) {
        lookedAt_ = now;
        if (TakeCancelInput(window_, button_)) Request();
    }
    return requested_;
}
