#pragma once

#include "platform/ProgressBar.h"

#include <windows.h>

// The progress bar along the bottom of the main window.
class WindowProgressBar : public ProgressBar {
public:
    void Attach(HWND bar) { bar_ = bar; }
    int Max() const override;
    void SetMax(int max) override;
    int Position() const override;
    void SetPosition(int position) override;
    void Update() override;

private:
    HWND bar_ = nullptr;
};
