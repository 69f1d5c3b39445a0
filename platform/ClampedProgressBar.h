#pragma once

#include "platform/ProgressBar.h"

#include <algorithm>

// A progress bar without a window: it keeps Max and Position as the control would,
// Position within 0..Max, and repaints and shows nothing.
class ClampedProgressBar : public ProgressBar {
public:
    int Max() const override { return max_; }
    void SetMax(int max) override {
        max_ = std::max(max, 0);
        position_ = std::min(position_, max_);
    }
    int Position() const override { return position_; }
    void SetPosition(int position) override { position_ = std::clamp(position, 0, max_); }
    void Update() override {}
    // A new phase starts with an empty bar, as the window's does.
    void BeginPhase(const std::string&, const std::string&) override { position_ = 0; }
    void ShowFileCount(std::size_t, std::size_t) override {}

private:
    int max_ = 100;
    int position_ = 0;
};
