// GdiObjects.h: an owner for fonts and brushes; deletes its object exactly once.
#pragma once
#include <windows.h>

#include <utility>

// A move-only owner in which null means empty. The object must no longer be selected into a device
// context when its owner lets go, or DeleteObject fails.
template <typename Handle>
class GdiObject {
public:
    explicit GdiObject(Handle handle = nullptr) : m_handle(handle) {}
    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        // Without this check, moving an object onto itself would delete its handle.
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { Reset(); }

    Handle Get() const { return m_handle; }
    void Reset()
    {
        // The member is cleared before the delete, so a second Reset finds nothing to do.
        if (m_handle)
            DeleteObject(std::exchange(m_handle, nullptr));
    }

private:
    Handle m_handle;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
