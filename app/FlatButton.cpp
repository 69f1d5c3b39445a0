/*
 * Implements a window class for a flat, hand-painted button. Each button keeps its font and a set
 * of mouse-state bits in its window extra bytes. Mouse messages change the Hot, Pressed and Inside
 * bits through SetState, which repaints only on a change, and Paint picks the edge from those
 * bits. The parent gets BN_CLICKED only when a press that began on the button is released over it.
 * A mouse press never takes the focus, and keys click the button only when it has a tab stop.
 * RegisterFlatButtonClass must run before CreateFlatButton.
 */
#include "app/FlatButton.h"

#include "app/ClickKeys.h"
#include "app/GdiObjects.h"

namespace {

// Window extra bytes: the font, and the mouse state below.
constexpr int FontSlot = 0;
// The state sits in the slot after the font. RegisterFlatButtonClass reserves both slots.
constexpr int StateSlot = sizeof(LONG_PTR);
constexpr LONG_PTR Hot = 1;      // the pointer is over the button
constexpr LONG_PTR Pressed = 2;  // the left button went down here and is still down
constexpr LONG_PTR Inside = 4;   // while pressed: the pointer is over the button

LONG_PTR State(HWND button) { return GetWindowLongPtrA(button, StateSlot); }

void SetState(HWND button, LONG_PTR state) {
    // Unchanged states are skipped, so the stream of WM_MOUSEMOVE messages does not repaint each
    // time.
    if (state == State(button)) return;
    SetWindowLongPtrA(button, StateSlot, state);
    InvalidateRect(button, nullptr, TRUE);
}

bool PointerInside(HWND button, LPARAM position) {
    RECT client;
    GetClientRect(button, &client);
    // The coordinates go through short, so positions left of or above the button while it has the
    // capture come out negative rather than large.
    const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    return PtInRect(&client, point) != 0;
}

void Paint(HWND button) {
    PaintScope paint(button);
    RECT client;
    GetClientRect(button, &client);
    // The whole client area is filled here, because WM_ERASEBKGND does no erasing.
    FillRect(paint.dc(), &client, GetSysColorBrush(COLOR_BTNFACE));

    const LONG_PTR state = State(button);
    // The button is drawn sunken only while pressed with the pointer over it. A press dragged
    // outside is drawn raised, like a hot button.
    const bool down = (state & Pressed) && (state & Inside);
    if (down)
        DrawEdge(paint.dc(), &client, BDR_SUNKENOUTER, BF_RECT);
    else if (state & (Hot | Pressed))
        DrawEdge(paint.dc(), &client, BDR_RAISEDINNER, BF_RECT);
    else
        FrameRect(paint.dc(), &client, GetSysColorBrush(COLOR_BTNSHADOW));

    // Captions longer than 127 characters are cut when drawn.
    char caption[128];
    const int length = GetWindowTextA(button, caption, sizeof caption);
    RECT text = client;
    // The text moves one pixel down and right while sunken.
    if (down) OffsetRect(&text, 1, 1);
    SelectedObject font(paint.dc(), reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(button, FontSlot)));
    SetBkMode(paint.dc(), TRANSPARENT);
    SetTextColor(paint.dc(), GetSysColor(IsWindowEnabled(button) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // DT_NOPREFIX draws "&" as itself instead of underlining the next letter.
    DrawTextA(paint.dc(), caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (GetFocus() == button) {
        RECT focus = client;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(paint.dc(), &focus);
    }
}

void Click(HWND button) {
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

bool HasTabStop(HWND button) { return (GetWindowLongPtrA(button, GWL_STYLE) & WS_TABSTOP) != 0; }

LRESULT CALLBACK FlatButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(button);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase done so that Paint's own fill is the only one, which avoids flicker.
        return 1;
    case WM_SETFONT:
        SetWindowLongPtrA(button, FontSlot, static_cast<LONG_PTR>(wParam));
        // A nonzero lParam is the sender's request to redraw at once.
        if (lParam) InvalidateRect(button, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(button, FontSlot);
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcA(button, message, wParam, lParam);
        InvalidateRect(button, nullptr, TRUE);
        return result;
    }
    case WM_GETDLGCODE:
        // Without a tab stop it answers as static text, so dialog navigation passes over it.
        return HasTabStop(button) ? WithClickKeys(DLGC_BUTTON, lParam) : DLGC_STATIC;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(button, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        if (HasTabStop(button) && IsClickKey(wParam, lParam)) {
            Click(button);
            return 0;
        }
        return DefWindowProcA(button, message, wParam, lParam);
    case WM_MOUSEMOVE: {
        LONG_PTR state = State(button);
        // While pressed, the button has the capture, and only Inside follows the pointer.
        if (state & Pressed) {
            state = PointerInside(button, lParam) ? state | Inside : state & ~Inside;
        } else if (!(state & Hot)) {
            // Each TrackMouseEvent request yields one WM_MOUSELEAVE, so it is made only when the
            // button turns hot.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button, 0};
            TrackMouseEvent(&track);
            state |= Hot;
        }
        SetState(button, state);
        return 0;
    }
    case WM_MOUSELEAVE:
        // Only Hot is cleared. A press in progress keeps its bits until release or loss of
        // capture.
        SetState(button, State(button) & ~Hot);
        return 0;
    case WM_LBUTTONDOWN:
        // Deliberately no SetFocus: the focus stays with the control that had it.
        SetCapture(button);
        // The capture keeps mouse messages coming after the pointer leaves, so a release outside
        // is seen and gives no click.
        SetState(button, State(button) | Pressed | Inside);
        return 0;
    case WM_LBUTTONUP: {
        // The click is decided before the bits are cleared: it counts only if the button was
        // pressed and the pointer is still over it.
        const bool click = (State(button) & Pressed) && PointerInside(button, lParam);
        SetState(button, State(button) & ~(Pressed | Inside));
        // Releasing the capture sends WM_CAPTURECHANGED, which finds the bits already clear.
        if (GetCapture() == button) ReleaseCapture();
        // The click is sent last, so the parent's handler sees the button already drawn released.
        if (click) Click(button);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press without a click.
        SetState(button, State(button) & ~(Pressed | Inside));
        return 0;
    default:
        return DefWindowProcA(button, message, wParam, lParam);
    }
}

}  // namespace

void RegisterFlatButtonClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = WindowClass(instance, FlatButtonClassName, FlatButtonProc);
    // Reserves room for the two slots, the font and the state.
    windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
    RegisterWindowClass(windowClass);
}

// Only FlatButtonKeys::TabStop adds WS_TABSTOP, which the key handling above checks.
HWND CreateFlatButton(HWND parent, int id, const std::string& caption, Place place, HFONT font, FlatButtonKeys keys) {
    return CreateControl(parent, FlatButtonClassName, caption, keys == FlatButtonKeys::TabStop ? WS_TABSTOP : 0, place,
                         id, font);
}
