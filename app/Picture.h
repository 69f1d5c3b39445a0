#pragma once

#include "app/Controls.h"

#include <windows.h>

inline constexpr char PictureClassName[] = "TImage";

// A picture from the program's bitmaps (32-bit, premultiplied alpha), drawn over the
// button-face background so its edges blend in. A click tells the parent as a notifying
// static does (WM_COMMAND with STN_CLICKED), so a picture can share a label's handler.
void RegisterPictureClass(HINSTANCE instance);
HWND CreatePicture(HWND parent, int id, int bitmapResource, Place place);

// The same drawing for pictures that are not controls of their own.
UniqueBitmap LoadPicture(HINSTANCE instance, int bitmapResource);
void DrawPicture(HDC dc, HBITMAP picture, int x, int y);
