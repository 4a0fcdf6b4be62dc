// GdiObjects.h: owners for GDI objects (fonts, brushes, bitmaps) and device contexts, and a
// guard that puts back what a DC had selected.
#pragma once
#include <windows.h>

#include "win32/Handles.h"

template <typename Handle>
struct GdiObjectKind {
    using Value = Handle;
    static Value None() { return nullptr; }
    static bool Close(Value object) { return DeleteObject(object) != FALSE; }
};

using Font = OwnedHandle<GdiObjectKind<HFONT>>;
using Brush = OwnedHandle<GdiObjectKind<HBRUSH>>;
using Bitmap = OwnedHandle<GdiObjectKind<HBITMAP>>;

// A window's device context, or with no window the screen's, for as long as it lives.
class WindowDc {
public:
    explicit WindowDc(HWND window = nullptr) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// A memory DC compatible with the screen, for one drawing step.
class MemoryDc {
public:
    MemoryDc() : m_dc(CreateCompatibleDC(nullptr)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

// Selects an object into a DC until the guard goes, then the one it replaced: a DC must not
// be released, nor an object deleted, while that object is selected.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_replaced(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject()
    {
        if (m_replaced && m_replaced != HGDI_ERROR)
            SelectObject(m_dc, m_replaced);
    }

private:
    HDC m_dc;
    HGDIOBJ m_replaced;
};
