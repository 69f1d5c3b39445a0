/*
 * Subclasses a control so that, after it loses the focus to another window under the same
 * top-level window, its parent receives WM_CONTROLEXIT with the control's id and handle.
 */
#include "app/FocusExit.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK ExitNotifier(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        // The subclass is removed on WM_NCDESTROY, the last message the control receives.
        RemoveWindowSubclass(control, ExitNotifier, 0);
    } else if (message == WM_KILLFOCUS) {
        // Default handling runs first, so the control finishes its own focus loss before the
        // parent hears of it.
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        const auto next = reinterpret_cast<HWND>(wParam);
        // wParam is null when the focus goes to no window. Comparing top-level ancestors rules out
        // message boxes and other windows.
        if (next && GetAncestor(next, GA_ROOT) == GetAncestor(control, GA_ROOT))
            SendMessageA(GetParent(control), WM_CONTROLEXIT, GetDlgCtrlID(control), reinterpret_cast<LPARAM>(control));
        return result;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// The same callback and id are used each time, so a repeated call leaves a single subclass.
void NotifyExit(HWND control) { SetWindowSubclass(control, ExitNotifier, 0, 0); }
