#pragma once

#include "platform/ProgressBar.h"

#include <windows.h>

// The progress bar along the bottom of the main window, and the line above it that
// counts the files.
class WindowProgressBar : public ProgressBar {
public:
    void Attach(HWND bar, HWND fileCount) {
        bar_ = bar;
        fileCount_ = fileCount;
    }
    int Max() const override;
    void SetMax(int max) override;
    int Position() const override;
    void SetPosition(int position) override;
    void Update() override;
    // "file N of M"; redrawn a few times a second at most, and at the first and last file,
    // since thousands of small files go by in a second.
    void ShowFileCount(std::size_t number, std::size_t count) override;

private:
    HWND bar_ = nullptr;
    HWND fileCount_ = nullptr;
    DWORD countShownAt_ = 0;
};
