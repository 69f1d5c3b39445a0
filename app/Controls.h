#pragma once

#include "app/GdiObjects.h"

#include <string>

#include <windows.h>

// A control's place in its parent's client area, in pixels, as the window designs give it.
struct Place {
    int x;
    int y;
    int width;
    int height;
};

// A window class of ours: the arrow cursor and the button face behind it.
WNDCLASSEXA WindowClass(HINSTANCE instance, const char* name, WNDPROC procedure);
// Registers a window class; a class this process registered before is kept.
void RegisterWindowClass(const WNDCLASSEXA& windowClass);

// Creates a child control with its font set (when one is given); throws when the system
// refuses. The creation parameter goes to the control's WM_NCCREATE.
HWND CreateControl(HWND parent, const char* windowClass, const std::string& text, DWORD style, Place place, int id,
                   HFONT font, DWORD extendedStyle = 0, void* creationParameter = nullptr);

// The object that handles a window's messages: handed over as the window's creation
// parameter, kept in its user data until WM_NCDESTROY, and told its window at
// WM_NCCREATE and WM_NCDESTROY through Attach when the owner wants to know it.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam, bool attach) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        if (attach) owner->Attach(window);
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (owner && message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (attach) owner->Attach(nullptr);
    }
    return owner;
}

// The forms' type faces: "MS Sans Serif" unless another face is named.
UniqueFont CreateFormFont(int pixelHeight, bool bold, bool underline = false, const char* face = "MS Sans Serif");
constexpr int FormFontHeight = 11;  // 8 points on the 96-dpi screens the designs assume

std::string WindowText(HWND window);

// The height a control's text takes with its own font when wrapped at the given width,
// in pixels: one line's height when it fits on one.
int WrappedTextHeight(HWND control, int width);
