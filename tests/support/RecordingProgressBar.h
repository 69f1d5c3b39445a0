#pragma once

#include "platform/ClampedProgressBar.h"

#include <string>
#include <utility>
#include <vector>

// A progress bar that behaves as the real control does and records every call, so tests
// can read the chunking and the counts of files back.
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
    void BeginPhase(const std::string& doing, const std::string& counted) override {
        ClampedProgressBar::BeginPhase(doing, counted);
        phases.push_back(doing);
        phaseStarts.push_back(calls.size());
    }
    void ShowFileCount(std::size_t number, std::size_t count) override {
        fileCounts.push_back(std::to_string(number) + " of " + std::to_string(count));
    }

    // The positions requested, in order.
    std::vector<int> Positions() const {
        std::vector<int> positions;
        for (const std::string& call : calls)
            if (call.rfind("Position=", 0) == 0) positions.push_back(std::stoi(call.substr(9)));
        return positions;
    }

    std::vector<std::string> calls;
    // The counts of files shown, "3 of 40", apart from the calls above.
    std::vector<std::string> fileCounts;
    // The phases begun, by what they do ("Reading"), apart from the calls.
    std::vector<std::string> phases;

    // Where each phase began: the number of calls recorded before it.
    std::vector<std::size_t> phaseStarts;

    // The positions set in each phase, in order, by the phase's name; positions set
    // before any phase come under "".
    std::vector<std::pair<std::string, std::vector<int>>> PositionsByPhase() const {
        std::vector<std::pair<std::string, std::vector<int>>> byPhase{{std::string(), {}}};
        std::size_t next = 0;
        for (std::size_t i = 0; i <= calls.size(); ++i) {
            while (next < phaseStarts.size() && phaseStarts[next] == i) byPhase.push_back({phases[next++], {}});
            if (i < calls.size() && calls[i].rfind("Position=", 0) == 0) byPhase.back().second.push_back(std::stoi(calls[i].substr(9)));
        }
        return byPhase;
    }
};
