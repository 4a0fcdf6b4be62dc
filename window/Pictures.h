// Pictures.h: the window's two pictures, prepared once at start and painted from memory.
#pragma once
#include "GdiObjects.h"

#include <windows.h>

struct Picture {
    Bitmap bitmap;  // null when the picture could not be read
    int width = 0;
    int height = 0;
};

// The JPEG stored under resourceName, decoded from the executable's image (no file), at
// dpi / 96 times its size in pixels (as decoded at 96 dots per inch): scaled while decoding
// where the DPI is a multiple of 12, else stretched with the smoothing filter.
// A corrupt picture gives an empty one: the window goes on without it.
Picture LoadJpegPicture(HINSTANCE instance, const char* resourceName, int dpi);

// The bitmap stored under resourceName, sized with its proportions kept to fit
// maxWidth x maxHeight: shrunk by averaging the area each new pixel covers, or made larger
// with the system's smoothing filter.
Picture LoadFittedBitmap(HINSTANCE instance, const char* resourceName, int maxWidth, int maxHeight);

// Draws the picture at the top-left of area, cut to the area.
void DrawPicture(HDC dc, const Picture& picture, const RECT& area);
