#pragma once

#include "platform/ClampedProgressBar.h"

#include <string>
#include <vector>

// A progress bar that behaves as the real control does and records every call, so tests
// can read the chunking back.
class RecordingProgressBar : public ClampedProgressBar {
public:
    void SetMax(int max) override {
        ClampedProgressBar::SetMax(max);
        calls.push_back("Max=" + std::to_string(max));
    }
    void SetPosition(int position) override {
        ClampedProgressBar::SetPosition(position);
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
};
