/*
 * Gives GDI objects scope-bound lifetimes. Deleters let UniqueHandle own fonts, bitmaps,
 * accelerator tables and memory DCs. Two scopes handle device contexts: one puts back a DC's
 * previous object, the other pairs BeginPaint with EndPaint. A SelectedObject declared after a
 * PaintScope is destroyed first, so the old object is back before EndPaint releases the DC.
 */
#pragma once

#include "platform/UniqueHandle.h"

#include <windows.h>

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyAcceleratorsHandle {
    void operator()(HACCEL accelerators) const { DestroyAcceleratorTable(accelerators); }
};
// DeleteDC suits DCs made by CreateCompatibleDC. DCs from GetDC are released with ReleaseDC
// instead.
struct DeleteMemoryDC {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using UniqueAccelerators = UniqueHandle<HACCEL, DestroyAcceleratorsHandle>;
using UniqueMemoryDC = UniqueHandle<HDC, DeleteMemoryDC>;

// Selects an object into a device context for one scope and puts the old one back.
class SelectedObject {
public:
    // old_ is what SelectObject returned, the object the destructor puts back.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, old_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint and EndPaint around one WM_PAINT.
class PaintScope {
public:
    // dc_ is valid only until EndPaint runs in the destructor.
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};
