// ScreenPixels.h: a copy of what the screen shows in one rectangle, to read the real window's
// look from its pixels.
#pragma once
#include <windows.h>

#include <utility>
#include <vector>

class ScreenPixels {
public:
    // The rectangle in screen coordinates, copied now.
    explicit ScreenPixels(const RECT& area) : m_area(area)
    {
        const int width = Width(), height = Height();
        m_pixels.resize(static_cast<size_t>(width) * height);
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* source = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = RGB((source[i] >> 16) & 0xFF, (source[i] >> 8) & 0xFF, source[i] & 0xFF);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // A whole window, frame included, taken after it has painted.
    static ScreenPixels OfWindow(HWND window)
    {
        RECT frame{};
        GetWindowRect(window, &frame);
        return ScreenPixels(frame);
    }

    // A window's client area.
    static ScreenPixels OfClientArea(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return ScreenPixels(client);
    }

    // Waits until the window shows all it paints: asks it to paint what it has not yet
    // (RedrawWindow sends WM_PAINT and waits for it), then copies the window a moment apart
    // until two copies agree. A fixed wait was too short on a busy machine.
    static bool WaitUntilPainted(HWND window, DWORD timeoutMs = 20000)
    {
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ScreenPixels last = OfWindow(window);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            Sleep(250);
            ScreenPixels now = OfWindow(window);
            if (EqualRect(&now.m_area, &last.m_area) && now.m_pixels == last.m_pixels)
                return true;
            last = std::move(now);
        }
        return false;
    }

    int Width() const { return m_area.right - m_area.left; }
    int Height() const { return m_area.bottom - m_area.top; }

    // The colour at a point of the screen.
    COLORREF At(int x, int y) const { return Local(x - m_area.left, y - m_area.top); }

    // The colour at a point of the copy, from its top left corner.
    COLORREF Local(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < Width() && y < Height() ? m_pixels[static_cast<size_t>(y) * Width() + x]
                                                                : CLR_INVALID;
    }

private:
    RECT m_area;
    std::vector<COLORREF> m_pixels;
};
