#include "app/KeyboardLink.h"

#include "app/ClickKeys.h"
#include "app/Controls.h"
#include "app/GdiObjects.h"

#include <commctrl.h>

#include <string>

namespace {

// The label's text as drawn, from its left edge, one pixel wider; within the label.
RECT TextBounds(HWND label, HDC dc) {
    const std::string text = WindowText(label);
    RECT client;
    GetClientRect(label, &client);
    SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    RECT bounds = client;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    bounds.right = bounds.right + 1 < client.right ? bounds.right + 1 : client.right;
    bounds.bottom = client.bottom;
    return bounds;
}

// The label paints itself into the update region and the focus rectangle goes over it
// there: drawn by inverting, it must meet freshly painted pixels only.
void Paint(HWND label) {
    PaintScope paint(label);
    DefSubclassProc(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(paint.dc()), PRF_CLIENT);
    if (GetFocus() == label) {
        const RECT bounds = TextBounds(label, paint.dc());
        DrawFocusRect(paint.dc(), &bounds);
    }
}

LRESULT CALLBACK KeyboardLinkProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE:
        return WithClickKeys(DefSubclassProc(label, message, wParam, lParam), lParam);
    case WM_KEYDOWN:
        if (IsClickKey(wParam, lParam)) {
            SendMessageA(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
                         reinterpret_cast<LPARAM>(label));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(label, nullptr, TRUE);
        break;
    case WM_PAINT:
        Paint(label);
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(label, KeyboardLinkProc, 0);
        break;
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void MakeKeyboardLink(HWND label) { SetWindowSubclass(label, KeyboardLinkProc, 0, 0); }
