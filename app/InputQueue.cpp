#include "app/InputQueue.h"

#include <windows.h>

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
