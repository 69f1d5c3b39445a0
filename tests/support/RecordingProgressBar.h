#pragma once

#include "platform/ProgressBar.h"

#include <algorithm>
#include <string>
#include <vector>

// A progress bar that keeps Position within 0..Max as the real control does and
// records every call, so tests can read the chunking back.
class RecordingProgressBar : public ProgressBar {
public:
    int Max() const override { return max_; }
    void SetMax(int max) override {
        max_ = std::max(max, 0);
        position_ = std::min(position_, max_);
        calls.push_back("Max=" + std::to_string(max));
    }
    int Position() const override { return position_; }
    void SetPosition(int position) override {
        position_ = std::clamp(position, 0, max_);
        calls.push_back("Position=" + std::to_string(position));
    }
    void Update() override { calls.push_back("Update"); }

    // The positions requested, in order.
    std::vector<int> Positions() const {
        std::vector<int> positions;
        for (const std::string& call : calls)
            if (call.rfind("Position=", 0) == 0) positions.push_back(std::stoi(call.substr(9)));
        return positions;
    }

    std::vector<std::string> calls;

private:
    int max_ = 100;
    int position_ = 0;
};
