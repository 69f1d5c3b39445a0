#include "app/WindowProgressBar.h"

#include <commctrl.h>

namespace {

constexpr DWORD CountRedrawMs = 100;

// Under Wine what is drawn reaches the screen only when the thread looks at its messages;
// work that offers no Cancel (taking back a stopped restore) looks at none, and would show
// the phase before it until it ends. Nothing is taken from the queue.
void ShowWhatWasDrawn() {
    MSG message;
    PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

}  // namespace

int WindowProgressBar::Max() const { return static_cast<int>(SendMessageA(bar_, PBM_GETRANGE, FALSE, 0)); }

void WindowProgressBar::SetMax(int max) { SendMessageA(bar_, PBM_SETRANGE32, 0, max); }

int WindowProgressBar::Position() const { return static_cast<int>(SendMessageA(bar_, PBM_GETPOS, 0, 0)); }

void WindowProgressBar::SetPosition(int position) { SendMessageA(bar_, PBM_SETPOS, position, 0); }

void WindowProgressBar::Update() { UpdateWindow(bar_); }

void WindowProgressBar::BeginPhase(const std::string& doing, const std::string& counted) {
    doing_ = doing;
    counted_ = counted;
    SetPosition(0);
    UpdateWindow(bar_);
    SetWindowTextA(fileCount_, doing.c_str());
    UpdateWindow(fileCount_);
    ShowWhatWasDrawn();
}

void WindowProgressBar::EndPhases() {
    doing_.clear();
    counted_.clear();
    SetWindowTextA(fileCount_, "");
}

void WindowProgressBar::ShowFileCount(std::size_t number, std::size_t count) {
    const DWORD now = GetTickCount();
    if (number != 1 && number != count && now - countShownAt_ < CountRedrawMs) return;
    countShownAt_ = now;
    SetWindowTextA(fileCount_, ProgressCountText(doing_, counted_, number, count).c_str());
    UpdateWindow(fileCount_);
    ShowWhatWasDrawn();
}
