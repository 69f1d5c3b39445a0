/*
 * Provides a window class that shows one bitmap resource. CreatePicture passes the resource id as
 * the creation parameter. On WM_NCCREATE the window loads the bitmap into a heap state kept in its
 * user data; WM_PAINT fills the area with the button face colour and blends the bitmap at the
 * top-left corner; WM_NCDESTROY frees the state. LoadPicture and DrawPicture do the same loading
 * and blending for callers that have no window of their own. RegisterPictureClass must run before
 * any CreatePicture.
 */
#include "app/Picture.h"

#include "app/GdiObjects.h"

#include <memory>

namespace {

struct PictureState {
    UniqueBitmap bitmap;
};

// This is null before WM_NCCREATE stores the state and after WM_NCDESTROY clears it, which is why
// Paint checks it.
PictureState* StateOf(HWND picture) {
    return reinterpret_cast<PictureState*>(GetWindowLongPtrA(picture, GWLP_USERDATA));
}

void Paint(HWND picture) {
    PaintScope paint(picture);
    RECT client;
    GetClientRect(picture, &client);
    FillRect(paint.dc(), &client, GetSysColorBrush(COLOR_BTNFACE));
    if (const PictureState* state = StateOf(picture)) DrawPicture(paint.dc(), state->bitmap.get(), 0, 0);
}

LRESULT CALLBACK PictureProc(HWND picture, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto state = std::make_unique<PictureState>();
        // The resource id arrived as a pointer-sized value and is narrowed back to int here.
        const int resource = static_cast<int>(reinterpret_cast<INT_PTR>(create->lpCreateParams));
        state->bitmap = LoadPicture(create->hInstance, resource);
        // Returning FALSE here makes window creation fail when the bitmap cannot be loaded, and
        // the unique_ptr frees the state.
        if (!state->bitmap) return FALSE;
        SetWindowLongPtrA(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
        return DefWindowProcA(picture, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        // This takes ownership back from the user data and destroys the state, freeing the bitmap.
        // The slot is then cleared so that any later message finds no state.
        std::unique_ptr<PictureState>(StateOf(picture)).reset();
        SetWindowLongPtrA(picture, GWLP_USERDATA, 0);
        return 0;
    case WM_PAINT:
        Paint(picture);
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because WM_PAINT fills the whole client area itself, which avoids a
        // flash of background.
        return 1;
    case WM_LBUTTONDOWN:
        SendMessageA(GetParent(picture), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(picture), STN_CLICKED),
                     reinterpret_cast<LPARAM>(picture));
        return 0;
    default:
        return DefWindowProcA(picture, message, wParam, lParam);
    }
}

}  // namespace

void RegisterPictureClass(HINSTANCE instance) {
    RegisterWindowClass(WindowClass(instance, PictureClassName, PictureProc));
}

HWND CreatePicture(HWND parent, int id, int bitmapResource, Place place) {
    return CreateControl(parent, PictureClassName, "", 0, place, id, nullptr, 0,
                         reinterpret_cast<void*>(static_cast<INT_PTR>(bitmapResource)));
}

UniqueBitmap LoadPicture(HINSTANCE instance, int bitmapResource) {
    return UniqueBitmap(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(bitmapResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawPicture(HDC dc, HBITMAP picture, int x, int y) {
    BITMAP info{};
    // A null bitmap, or one whose details cannot be read, draws nothing.
    if (!picture || !GetObjectA(picture, sizeof info, &info)) return;
    UniqueMemoryDC source(CreateCompatibleDC(dc));
    SelectedObject selected(source.get(), picture);
    // AC_SRC_ALPHA with a constant alpha of 255 blends by the bitmap's own per-pixel alpha, which
    // AlphaBlend expects to be premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source.get(), 0, 0, info.bmWidth, info.bmHeight, blend);
}
