// Drives the Windows help viewer for the help test, one short command per run:
//   help_viewer_probe open FILE NUMBER   WinHelpA(HELP_CONTEXT), as brimvel.exe's F1 does
//   help_viewer_probe quit FILE          WinHelpA(HELP_QUIT)
//   help_viewer_probe text               prints the text the help window shows
//   help_viewer_probe locate TEXT        prints "x y", a screen point on the first TEXT shown
//   help_viewer_probe press-f1 TITLE     brings the window of that title forward and presses F1
//   help_viewer_probe close TITLE        asks the window of that title to close
// Exit status 0 on success, 1 when the viewer or the text is not there, 2 for a wrong command.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The main window of WinHelp and of Wine's winhlp32, and the control its topic is shown in.
const char HelpWindowClass[] = "MS_WINHELP";
const char TopicControlClass[] = "RichEdit20A";

HWND TopicControl() {
    for (HWND window = FindWindowExA(nullptr, nullptr, HelpWindowClass, nullptr); window;
         window = FindWindowExA(nullptr, window, HelpWindowClass, nullptr)) {
        if (!IsWindowVisible(window)) continue;
        if (HWND control = FindWindowExA(window, nullptr, TopicControlClass, nullptr)) return control;
    }
    return nullptr;
}

std::string ControlText(HWND control) {
    const LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

int Open(const char* file, const char* number) {
    return WinHelpA(nullptr, file, HELP_CONTEXT, std::strtoul(number, nullptr, 10)) ? 0 : 1;
}

int Quit(const char* file) { return WinHelpA(nullptr, file, HELP_QUIT, 0) ? 0 : 1; }

int PrintText() {
    const HWND control = TopicControl();
    if (!control) return 1;
    std::fputs(ControlText(control).c_str(), stdout);
    return 0;
}

int Locate(const std::string& wanted) {
    const HWND control = TopicControl();
    if (!control) return 1;
    const std::string text = ControlText(control);
    const std::size_t found = text.find(wanted);
    if (found == std::string::npos) return 1;
    // The control ends paragraphs with CR LF in its text but counts them as one character.
    LONG index = static_cast<LONG>(found);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos && at < found; at = text.find("\r\n", at + 2))
        --index;
    // With a character index (not a pointer) in wParam the control answers with packed coordinates.
    const LRESULT packed = SendMessageA(control, EM_POSFROMCHAR, static_cast<WPARAM>(index) + 1, 0);
    POINT point{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    point.y += 6;  // from the top of the line into the letters
    ClientToScreen(control, &point);
    std::printf("%ld %ld\n", point.x, point.y);
    return 0;
}

void PressKey(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

int PressF1(const char* title) {
    const HWND window = FindWindowA(nullptr, title);
    if (!window) return 1;
    SetForegroundWindow(window);
    if (GetForegroundWindow() != window) return 1;
    PressKey(VK_F1, 0);
    PressKey(VK_F1, KEYEVENTF_KEYUP);
    return 0;
}

int Close(const char* title) {
    const HWND window = FindWindowA(nullptr, title);
    return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "open" && argc == 4) return Open(argv[2], argv[3]);
    if (command == "quit" && argc == 3) return Quit(argv[2]);
    if (command == "text" && argc == 2) return PrintText();
    if (command == "locate" && argc == 3) return Locate(argv[2]);
    if (command == "press-f1" && argc == 3) return PressF1(argv[2]);
    if (command == "close" && argc == 3) return Close(argv[2]);
    std::fputs("usage: help_viewer_probe open FILE NUMBER | quit FILE | text | locate TEXT | press-f1 TITLE | close TITLE\n",
               stderr);
    return 2;
}
