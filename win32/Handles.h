// Handles.h: one owner for every kind of handle the program opens; each is given back
// exactly once, by the close function of its kind.
#pragma once
#include <windows.h>

#include "BoundFunction.h"

#include <utility>

// Owns one handle. Kind names its type (Value), the value that owns nothing (None()) and the
// function that gives a handle back (Close(), true on success).
template <typename Kind>
class OwnedHandle {
public:
    using Value = typename Kind::Value;

    explicit OwnedHandle(Value handle = Kind::None()) : m_handle(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, Kind::None())) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, Kind::None());
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }

    bool IsValid() const { return m_handle != Kind::None(); }
    Value Get() const { return m_handle; }
    // Gives the handle back now; false where the system refused.
    bool Close()
    {
        if (!IsValid())
            return true;
        return Kind::Close(std::exchange(m_handle, Kind::None()));
    }

private:
    Value m_handle;
};

// CreateFile's handles, which are INVALID_HANDLE_VALUE when there is none.
struct FileHandleKind {
    using Value = HANDLE;
    static Value None() { return INVALID_HANDLE_VALUE; }
    static bool Close(Value handle) { return CloseHandle(handle) != FALSE; }
};

struct FindHandleKind {
    using Value = HANDLE;
    static Value None() { return INVALID_HANDLE_VALUE; }
    static bool Close(Value handle) { return FindClose(handle) != FALSE; }
};

// Mutexes, processes, threads and access tokens: null when there is none.
struct KernelObjectKind {
    using Value = HANDLE;
    static Value None() { return nullptr; }
    static bool Close(Value handle) { return CloseHandle(handle) != FALSE; }
};

// A key is only ever opened through advapi32, which is loaded by then.
struct RegistryKeyKind {
    using Value = HKEY;
    static Value None() { return nullptr; }
    static bool Close(Value key)
    {
        decltype(&::RegCloseKey) closeKey = nullptr;
        return BindFunction(GetModuleHandleA("advapi32.dll"), "RegCloseKey", closeKey) &&
               closeKey(key) == ERROR_SUCCESS;
    }
};

using FileHandle = OwnedHandle<FileHandleKind>;
using FindHandle = OwnedHandle<FindHandleKind>;
using KernelObject = OwnedHandle<KernelObjectKind>;
using RegistryKey = OwnedHandle<RegistryKeyKind>;
