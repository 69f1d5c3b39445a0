#include "app/WindowProgressBar.h"

#include <commctrl.h>

int WindowProgressBar::Max() const { return static_cast<int>(SendMessageA(bar_, PBM_GETRANGE, FALSE, 0)); }

void WindowProgressBar::SetMax(int max) { SendMessageA(bar_, PBM_SETRANGE32, 0, max); }

int WindowProgressBar::Position() const { return static_cast<int>(SendMessageA(bar_, PBM_GETPOS, 0, 0)); }

void WindowProgressBar::SetPosition(int position) { SendMessageA(bar_, PBM_SETPOS, position, 0); }

void WindowProgressBar::Update() { UpdateWindow(bar_); }
