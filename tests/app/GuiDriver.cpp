/*
 * Drives the application's real windows from the test process. A WindowWatcher polls the top-level
 * windows of the thread that created it from its own thread. It hands titled windows to one-shot
 * handlers and answers message boxes from a script while the window thread sits in them. PumpUntil
 * runs that window thread's messages through the application until a condition holds. The rest
 * sends real mouse and key input through SendInput and reads window text, hints and pixels.
 */
#include "GuiDriver.h"

#include "app/GdiObjects.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Names longer than the 64-byte buffer are cut short; the names compared here fit.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsMessageBox(HWND window) {
    // A message box is a dialog whose text is the static control numbered 0xFFFF.
    return ClassOf(window) == "#32770" && GetDlgItem(window, 0xFFFF) != nullptr;
}

// One SendInput call puts the whole sequence into the input stream together, so a click's move,
// down and up stay adjacent.
void SendInputs(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // Fills in the scan code as well as the virtual key, for code that reads either.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT Character(wchar_t c, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the character travels in wScan and wVk stays 0.
    input.ki.wScan = c;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// A mouse event at a screen point: each event carries its own position, so nothing
// that moves the pointer in between can send the click elsewhere.
INPUT Mouse(DWORD flags, POINT screen) {
    // Absolute coordinates run from 0 to 65535 across the primary screen. On a 1024-pixel-wide
    // screen, x = 512 gives MulDiv(512, 65535, 1023) = 32800, and x = 1023 gives 65535.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// For EnumThreadWindows: adds a visible window to the vector that `found` points to. A
// named function, since the system calls it with its own (stdcall) convention.
BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM found) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

}  // namespace

// windowThread_ is declared before thread_ and so is set first. The watching thread starts only
// after every other member exists, because thread_ is declared last.
WindowWatcher::WindowWatcher() : windowThread_(GetCurrentThreadId()), thread_([this] { Watch(); }) {}

// Watch checks stop_ once per pass, so join waits out the current pass, including any handler it
// is running.
WindowWatcher::~WindowWatcher() {
    stop_ = true;
    thread_.join();
}

// Answers are used front first, one per box that has a Yes or an Abort button.
void WindowWatcher::Answer(std::initializer_list<int> buttons) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.insert(answers_.end(), buttons);
}

void WindowWatcher::Handle(const std::string& title, std::function<void(HWND)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second handler for the same title replaces the first.
    handlers_[title] = std::move(handler);
    // A window shown again soon after it was handled may not have been seen hidden.
    for (auto it = seen_.begin(); it != seen_.end();) it = KeptText(*it) == title ? seen_.erase(it) : std::next(it);
}

std::vector<AnsweredBox> WindowWatcher::Boxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

std::size_t WindowWatcher::BoxCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_.size();
}

std::vector<std::string> WindowWatcher::Unexpected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unexpected_;
}

void WindowWatcher::Watch() {
    while (!stop_) {
        std::vector<HWND> windows;
        // Collects the handles first and visits them after enumeration ends, so handlers do not
        // run inside the enumeration callback.
        EnumThreadWindows(windowThread_, CollectVisibleWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows) Visit(window);
        // Forget closed windows, so that a handle the system hands out again is seen anew.
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = seen_.begin(); it != seen_.end();)
            it = IsWindow(*it) && IsWindowVisible(*it) ? std::next(it) : seen_.erase(it);
        Sleep(10);
    }
}

void WindowWatcher::Visit(HWND window) {
    // Read before locking, and read without sending a message, so a busy window thread cannot
    // stall the watcher.
    const std::string title = KeptText(window);
    std::function<void(HWND)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (seen_.count(window)) return;
        auto found = handlers_.find(title);
        if (found != handlers_.end()) {
            // Moved out and erased: a handler serves a single window.
            handler = std::move(found->second);
            handlers_.erase(found);
            seen_.insert(window);
        } else if (IsMessageBox(window)) {
            seen_.insert(window);
        } else {
            // Windows that are neither handled nor message boxes are not marked seen, so a handler
            // registered later still catches them on a later pass.
            return;
        }
    }
    // Runs outside the lock, so the handler may itself call Handle, Answer or the readers, which
    // lock the same non-recursive mutex.
    if (handler) {
        handler(window);
        return;
    }
    AnsweredBox box{title, KeptText(GetDlgItem(window, 0xFFFF)), IDOK};
    // Picks the answer that commits to nothing: No when there is a Yes, Abort when there is an
    // Abort, otherwise OK. For example, a Yes/No/Cancel box gets IDNO. Only the first two kinds
    // take a scripted answer.
    const int safeButton = GetDlgItem(window, IDYES) ? IDNO : GetDlgItem(window, IDABORT) ? IDABORT : IDOK;
    if (safeButton != IDOK) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.empty()) {
            // With the script used up, the box text is recorded as unexpected and the box gets the
            // button chosen above.
            unexpected_.push_back(box.text);
            box.button = safeButton;
        } else {
            box.button = answers_.front();
            answers_.pop_front();
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the box is answered, so BoxCount may already have grown while the box is
        // still on screen.
        boxes_.push_back(box);
    }
    if (box.button != EscapeKey && box.button != CloseBox) {
        PressDialogButton(window, box.button);
        return;
    }
    if (box.button == EscapeKey) {
        // Esc is real input, so the box must be in the foreground to receive it.
        WaitFor([window] { return GetForegroundWindow() == window; }, 5000);
        PressKey(VK_ESCAPE);
    } else {
        ClickCloseBox(window);
    }
    // Ends the box even so, so that a way that does not close it fails the test instead
    // of hanging it.
    if (!WaitFor([window] { return !IsWindow(window) || !IsWindowVisible(window); }, 5000)) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unexpected_.push_back("still open after " + std::string(box.button == EscapeKey ? "Esc" : "the close box") +
                                  ": " + box.text);
        }
        // Falls back to the button chosen above so that the window thread, which is waiting in the
        // box, is released.
        PressDialogButton(window, safeButton);
    }
}

bool PumpUntil(Application& application, const std::function<bool()>& condition, DWORD limitMs, PumpCheck check) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is dropped rather than handed on, so a quit posted during a test does not
            // reach the application's loop.
            if (message.message == WM_QUIT) continue;
            application.ProcessMessage(message);
            if (check == PumpCheck::AfterEachMessage && condition()) return true;
        }
        if (condition()) return true;
        // Unsigned subtraction stays correct when the tick count wraps around.
        if (GetTickCount() - start > limitMs) return false;
        // Sleeps up to 10 ms but wakes as soon as any message or input arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void ClickAt(POINT screen) {
    // The first event moves the pointer to the point, so the press and release land where the
    // window expects them.
    SendInputs({Mouse(0, screen), Mouse(MOUSEEVENTF_LEFTDOWN, screen), Mouse(MOUSEEVENTF_LEFTUP, screen)});
}

void ClickOn(HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    // Clicks the middle of the window's screen rectangle. A rectangle from (100,200) to (180,224)
    // is clicked at (140,212).
    ClickAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

void TypeText(const std::string& text) {
    std::vector<INPUT> inputs;
    for (char c : text) {
        // Each byte becomes the UTF-16 unit with the same number, pressed and then released. For
        // example, 'a' (97) is sent as U+0061.
        inputs.push_back(Character(static_cast<unsigned char>(c), false));
        inputs.push_back(Character(static_cast<unsigned char>(c), true));
    }
    SendInputs(inputs);
}

void PressKey(WORD key) { SendInputs({Key(key, false), Key(key, true)}); }

void PressKeyWithAlt(WORD key) { SendInputs({Key(VK_MENU, false), Key(key, false), Key(key, true), Key(VK_MENU, true)}); }

void PressKeyWithShift(WORD key) {
    SendInputs({Key(VK_SHIFT, false), Key(key, false), Key(key, true), Key(VK_SHIFT, true)});
}

// The low byte of VkKeyScanA is the virtual key. The shift state in the high byte is dropped, and
// Alt alone is held.
void PressAltKey(char letter) { PressKeyWithAlt(LOBYTE(VkKeyScanA(letter))); }

bool CloseBoxPoint(HWND window, POINT& point) {
    // The close box is where the window's own hit test says so: at the right of its
    // caption, wherever the frame and the other boxes put it.
    RECT frame;
    GetWindowRect(window, &frame);
    // Scans every second pixel in the top 48 rows and the right-most 96 columns of the frame, row
    // by row from the right edge, and stops at the first hit.
    for (int y = frame.top + 1; y < frame.top + 48 && y < frame.bottom; y += 2) {
        for (int x = frame.right - 2; x > frame.right - 96 && x > frame.left; x -= 2) {
            DWORD_PTR hit = HTNOWHERE;
            // WM_NCHITTEST takes screen coordinates. If the window does not answer within 5
            // seconds, hit keeps HTNOWHERE and the scan moves on.
            SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000, &hit);
            if (hit == HTCLOSE) {
                point = {x, y};
                return true;
            }
        }
    }
    return false;
}

bool ClickCloseBox(HWND window) {
    POINT point;
    if (!CloseBoxPoint(window, point)) return false;
    ClickAt(point);
    return true;
}

std::string TextOf(HWND window) {
    char text[1024] = "";
    // Text longer than 1023 characters is cut short.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string KeptText(HWND window) {
    wchar_t wide[1024] = L"";
    // InternalGetWindowText reads the text the system stores for the window without sending it a
    // message. The text is then converted to the ANSI code page.
    const int length = InternalGetWindowText(window, wide, 1024);
    char text[2048] = "";
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof text, nullptr, nullptr);
    // Uses the converted byte count, so a failed conversion gives an empty string.
    return std::string(text, static_cast<std::size_t>(size));
}

std::vector<DWORD> ShownPixels(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    struct WindowDC {
        HWND window;
        HDC dc;
        ~WindowDC() { ReleaseDC(window, dc); }
    } shown{window, GetDC(window)};
    // Copies the screen contents into a bitmap of its own, so the pixels no longer change with the
    // window.
    const UniqueMemoryDC copy(CreateCompatibleDC(shown.dc));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(shown.dc, width, height));
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    {
        SelectedObject selected(copy.get(), bitmap.get());
        BitBlt(copy.get(), 0, 0, width, height, shown.dc, 0, 0, SRCCOPY);
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // Pixel (x, y) ends up at index y * width + x. With a width of 100, (3, 2) is at 203.
    GetDIBits(copy.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
    return pixels;
}

bool WaitFor(const std::function<bool()>& condition, DWORD limitMs) {
    const DWORD start = GetTickCount();
    // Polls every 10 ms without handling messages, so it must not run on a thread whose windows
    // the condition waits for.
    while (!condition()) {
        if (GetTickCount() - start > limitMs) return false;
        Sleep(10);
    }
    return true;
}

void PressDialogButton(HWND dialog, int id) {
    // Posted, not sent, so the caller does not wait for the dialog's thread. The lParam carries
    // the button's handle, as a real BN_CLICKED would.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void ChooseFileName(HWND dialog, const std::string& name) {
    // The file name box: a combo box in the newer dialogs, an edit in the older ones.
    HWND box = GetDlgItem(dialog, 0x47C);
    if (!box) box = GetDlgItem(dialog, 0x480);
    // Times out after 5 seconds rather than waiting on a busy dialog. OK is then posted as if
    // pressed.
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_NORMAL, 5000, nullptr);
    PressDialogButton(dialog, IDOK);
}

namespace {

struct HintsSearch {
    HWND owner;
    HWND hints;
};

// For EnumThreadWindows (stdcall, which a lambda is not on 32-bit Windows): notes the
// tooltip window of the search's owner.
BOOL CALLBACK NoteHintsWindow(HWND window, LPARAM found) {
    auto* search = reinterpret_cast<HintsSearch*>(found);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    // If the main window owns several tooltip windows, the last one enumerated is kept.
    if (std::string(name) == TOOLTIPS_CLASSA && GetWindow(window, GW_OWNER) == search->owner) search->hints = window;
    return TRUE;
}

}  // namespace

std::string HintOf(HWND main, HWND control) {
    HintsSearch search{main, nullptr};
    // Searches only the calling thread's windows, so this must run on the window thread.
    EnumThreadWindows(GetCurrentThreadId(), NoteHintsWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.hints) return "(no hints)";
    char text[1024] = "";
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = GetParent(control);
    // The tool is looked up by the control's parent and by the control's handle as its id, so only
    // tools registered that way are found.
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    // wParam gives the buffer size. An unknown tool leaves the buffer empty, and "" is returned.
    SendMessageA(search.hints, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}
