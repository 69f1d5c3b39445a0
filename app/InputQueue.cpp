#include "app/InputQueue.h"

namespace {

void Discard(UINT first, UINT last) {
    MSG message;
    while (PeekMessageA(&message, nullptr, first, last, PM_REMOVE)) {
    }
}

}  // namespace

void DiscardQueuedInput() {
    Discard(WM_KEYFIRST, WM_KEYLAST);
    Discard(WM_MOUSEFIRST, WM_MOUSELAST);
    // Clicks on the frame: the close box, the caption, the menu bar.
    Discard(WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK);
}

bool TakeCancelInput(HWND window, HWND cancelButton) {
    MSG message;
    bool escape = false;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) escape = true;
    while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        if (message.hwnd == cancelButton) DispatchMessageA(&message);
    // Pointed at or pressed, it shows so now: no paint message is handled while work runs.
    UpdateWindow(cancelButton);
    // The close box acts when pressed: by the time the work looks, the button was let go
    // long ago, and the system's tracking of the box would wait for another release.
    bool close = false;
    while (PeekMessageA(&message, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE))
        if (message.hwnd == window && message.message == WM_NCLBUTTONDOWN && message.wParam == HTCLOSE) close = true;
    while (PeekMessageA(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) close = true;
    if (close) SendMessageA(window, WM_CLOSE, 0, 0);
    return escape;
}
