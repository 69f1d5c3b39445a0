// Holds Wine's desktop open while the window tests run. Wine closes the desktop a second
// after the last program on it ends, so every test program would start it anew, and the
// desktop process it starts keeps the test runner waiting on the program's output until
// it closes. Started in the background with its output sent away, this program starts
// the desktop itself and stays on it:
//   hold_desktop           holds the desktop until released
//   hold_desktop wait      returns once the desktop is held (1 when that does not happen)
//   hold_desktop release   ends the holding
// Only the holder loads the window functions: loading them joins the desktop, and the
// other two must not start it.
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, "BrimvelTestsDesktopHeld");
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "BrimvelTestsDesktopRelease");
    int result = 0;
    if (!held || !release) {
        result = 1;
    } else if (command == "wait") {
        result = WaitForSingleObject(held, 30000) == WAIT_OBJECT_0 ? 0 : 1;
    } else if (command == "release") {
        SetEvent(release);
    } else {
        ResetEvent(release);
        using DesktopWindow = HWND(WINAPI*)();
        HMODULE windows = LoadLibraryA("user32.dll");
        auto desktopWindow = windows ? reinterpret_cast<DesktopWindow>(
                                           reinterpret_cast<void*>(GetProcAddress(windows, "GetDesktopWindow")))
                                     : nullptr;
        if (desktopWindow && desktopWindow()) {
            SetEvent(held);
            WaitForSingleObject(release, INFINITE);
            ResetEvent(held);
        } else {
            result = 1;
        }
    }
    if (held) CloseHandle(held);
    if (release) CloseHandle(release);
    return result;
}
