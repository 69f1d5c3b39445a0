// Waits until Brimvel's window shows a phase of its work on its busy line, for scripts
// that photograph the window at work (scripts/run-demo --screenshots):
//
//   busy-line PHASE [FRACTION [SECONDS]]
//
// PHASE is the line's first words ("Placing", "Checking the backup"). With FRACTION the
// line must also count at least that far into the phase: "Placing 1,500 of 3,005 files"
// is 0.5 done. Once the phase shows, it prints the line and waits for a line on its input
// (or its end): the script takes its picture meanwhile. Then it prints the line again and
// exits 0 when the phase still shows, so that the picture between the two shows it too;
// 1 when the phase has passed, or has not shown within SECONDS (60); 2 on wrong arguments.
#include "app/MainForm.h"
#include "app/resource.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace {

constexpr DWORD LookEveryMs = 10;

// The line's text as the system keeps it. The window's thread is busy with the work and
// answers messages only between files; the kept text needs no answer from it.
std::string BusyLineText() {
    const HWND main = FindWindowA(MainFormClassName, nullptr);
    const HWND line = main ? GetDlgItem(main, IDC_FILECOUNT) : nullptr;
    if (!line || !IsWindowVisible(line)) return std::string();
    wchar_t wide[256] = L"";
    const int length = InternalGetWindowText(line, wide, 256);
    char text[512] = "";
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof text, nullptr, nullptr);
    return std::string(text, static_cast<std::size_t>(size > 0 ? size : 0));
}

// A count as the line writes it, with thousands separated by commas; advances at.
bool ReadCount(const std::string& text, std::size_t& at, double& count) {
    const std::size_t start = at;
    count = 0;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',')) {
        if (text[at] != ',') count = count * 10 + (text[at] - '0');
        ++at;
    }
    return at > start;
}

// How far the line's count is into its phase ("Placing 1,500 of 3,005 files": 0.5); -1
// when the line shows another phase or no count.
double Progress(const std::string& text, const std::string& phase) {
    if (text.compare(0, phase.size(), phase) != 0 || text.size() <= phase.size() || text[phase.size()] != ' ')
        return -1;
    std::size_t at = phase.size() + 1;
    double number = 0, count = 0;
    if (!ReadCount(text, at, number) || text.compare(at, 4, " of ") != 0) return -1;
    at += 4;
    if (!ReadCount(text, at, count) || count == 0) return -1;
    return number / count;
}

bool Shows(const std::string& text, const std::string& phase, double fraction) {
    if (fraction > 0) return Progress(text, phase) >= fraction;
    return text.compare(0, phase.size(), phase) == 0 && (text.size() == phase.size() || text[phase.size()] == ' ');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || !*argv[1]) {
        std::fprintf(stderr, "usage: busy-line PHASE [FRACTION [SECONDS]]\n");
        return 2;
    }
    const std::string phase = argv[1];
    const double fraction = argc > 2 ? std::atof(argv[2]) : 0;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 60;
    const DWORD started = GetTickCount();
    std::string text;
    while (!Shows(text = BusyLineText(), phase, fraction)) {
        if (GetTickCount() - started > seconds * 1000) {
            std::fprintf(stderr, "busy-line: \"%s\" did not show; the line reads \"%s\"\n", phase.c_str(), text.c_str());
            return 1;
        }
        Sleep(LookEveryMs);
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    char told[256];
    if (!std::fgets(told, sizeof told, stdin)) told[0] = 0;
    text = BusyLineText();
    std::printf("%s\n", text.c_str());
    return Shows(text, phase, 0) ? 0 : 1;
}
