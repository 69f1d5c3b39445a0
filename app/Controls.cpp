/*
 * Small helpers the forms share to register window classes, create child controls with their
 * fonts, and read or measure a control's text. Each creation helper throws when the system
 * refuses, so callers need no null checks.
 */
#include "app/Controls.h"

#include "platform/Exception.h"

#include <vector>

WNDCLASSEXA WindowClass(HINSTANCE instance, const char* name, WNDPROC procedure) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    return windowClass;
}

void RegisterWindowClass(const WNDCLASSEXA& windowClass) {
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Exception(std::string("Unable to register the window class ") + windowClass.lpszClassName);
}

HWND CreateControl(HWND parent, const char* windowClass, const std::string& text, DWORD style, Place place, int id,
                   HFONT font, DWORD extendedStyle, void* creationParameter) {
    // Every control is a visible child; its id travels in the menu parameter and its instance
    // comes from the parent.
    HWND control = CreateWindowExA(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.x,
                                   place.y, place.width, place.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                                   creationParameter);
    if (!control) throw Exception("Unable to create the control " + std::to_string(id));
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

UniqueFont CreateFormFont(int pixelHeight, bool bold, bool underline, const char* face) {
    // A negative height asks for the character height rather than the cell height, so 11 gives
    // letters 11 pixels tall.
    UniqueFont font(CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, face));
    if (!font) throw Exception("Unable to create a font");
    return font;
}

std::string WindowText(HWND window) {
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1);
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    // The returned length, not the buffer size, bounds the result; a failure gives an empty
    // string.
    return std::string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

int WrappedTextHeight(HWND control, int width) {
    const std::string text = WindowText(control);
    HDC dc = GetDC(control);
    // A DC from GetDC starts with the default font, so the control's own font is selected for the
    // measure and the old one put back after.
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, width, 0};
    // An empty text is measured as a space, so it still gets one line's height rather than zero;
    // DT_CALCRECT keeps the width and only grows the bottom.
    DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return bounds.bottom - bounds.top;
}
