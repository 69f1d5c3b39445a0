#pragma once

#include "platform/ProgressBar.h"

#include <string>

#include <windows.h>

// The progress bar along the bottom of the main window, and the line above it that
// names the phase and counts within it ("Placing 2,677 of 3,005 files").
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
    // Empties the bar and shows the phase's name until its first count.
    void BeginPhase(const std::string& doing, const std::string& counted) override;
    // Forgets the last work's phase and empties the count, for work to come.
    void EndPhases();
    // The phase's count; redrawn a few times a second at most, and at the first and last file,
    // since thousands of small files go by in a second.
    void ShowFileCount(std::size_t number, std::size_t count) override;

private:
    HWND bar_ = nullptr;
    HWND fileCount_ = nullptr;
    DWORD countShownAt_ = 0;
    std::string doing_;
    std::string counted_;
};
