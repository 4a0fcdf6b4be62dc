// ShellItems.cpp: item ID lists and the shell's names along them, through the shell
// functions bound on use.
#include "ShellItems.h"

#include "ShellLibrary.h"
#include "win32/WideText.h"

#include <cstring>
#include <utility>

namespace {

// A COM interface released when it goes.
template <typename Interface>
class ComReference {
public:
    ComReference() = default;
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;
    // The source is left null, so its destructor releases nothing; the self test keeps a self-move
    // from releasing the pointer it should keep.
    ComReference& operator=(ComReference&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_pointer = std::exchange(other.m_pointer, nullptr);
        }
        return *this;
    }
    ~ComReference() { Reset(); }
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }
    void** Put()
    {
        Reset();
        return reinterpret_cast<void**>(&m_pointer);
    }
    void Reset()
    {
        if (m_pointer)
            m_pointer->Release();
        m_pointer = nullptr;
    }

private:
    Interface* m_pointer = nullptr;
};

// SHGetMalloc hands out a counted reference, hence the Release. GetMalloc is called without a null
// test of its own: in this file memory is allocated only after CanParseDisplayNames or
// CanNameFolders, which both require it.
void FreeWithShell(void* memory)
{
    IMalloc* allocator = nullptr;
    if (memory && SUCCEEDED(ShellLibrary::Get().GetMalloc(&allocator))) {
        allocator->Free(memory);
        allocator->Release();
    }
}

// The text of a name the shell gave back, freeing what it allocated for it.
std::wstring TextOf(STRRET& name, LPCITEMIDLIST item)
{
    const auto widen = [](const char* text) { return WideFromAnsi(text); };
    switch (name.uType) {
    case STRRET_WSTR: {
        std::wstring text = name.pOleStr ? name.pOleStr : L"";
        FreeWithShell(name.pOleStr);
        return text;
    }
    case STRRET_OFFSET:
        // The offset counts bytes from the start of the item, so item must be the very list the
        // name was asked for.
        return widen(reinterpret_cast<const char*>(item) + name.uOffset);
    default:
        return widen(name.cStr);
    }
}

// The first item of a list, alone, as a list of its own.
std::vector<BYTE> FirstItemOf(LPCITEMIDLIST list)
{
    // cb counts its own two bytes too: an item with cb 20 takes 22 bytes here, the last two being
    // the zero cb that ends a list.
    std::vector<BYTE> single(list->mkid.cb + sizeof(USHORT), 0);  // ends with an empty item
    std::memcpy(single.data(), list, list->mkid.cb);
    return single;
}

LPCITEMIDLIST NextItemOf(LPCITEMIDLIST list)
{
    return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(list) + list->mkid.cb);
}

}  // namespace

ItemIdList::~ItemIdList()
{
    FreeWithShell(m_list);
}

ItemIdList ItemIdListOf(const std::string& path)
{
    ItemIdList list;
    if (!ShellLibrary::Get().CanParseDisplayNames())
        return list;
    const std::wstring wide = WideFromAnsi(path);
    // The result needs no test: on failure the list stays null, and that is what ShellNamesAlong
    // looks for.
    ShellLibrary::Get().ParseDisplayName(wide.c_str(), nullptr, list.Put(), 0, nullptr);
    return list;
}

// Walks the list item by item: each folder names its direct child, then gives way to that child to
// name the next. The desktop itself gets no name, so its own empty list yields none.
std::vector<std::wstring> ShellNamesAlong(const std::string& path)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    const ItemIdList list = ItemIdListOf(path);
    ComReference<IShellFolder> folder;
    if (!shell.CanNameFolders() || !list.Get() ||
        FAILED(shell.GetDesktopFolder(reinterpret_cast<IShellFolder**>(folder.Put()))))
        return {};
    std::vector<std::wstring> names;
    for (LPCITEMIDLIST item = list.Get(); item->mkid.cb; item = NextItemOf(item)) {
        const std::vector<BYTE> single = FirstItemOf(item);
        const auto child = reinterpret_cast<LPCITEMIDLIST>(single.data());
        STRRET name{};
        // One failure drops the names already gathered: the caller gets the whole chain or
        // nothing.
        if (FAILED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name)))
            return {};
        names.push_back(TextOf(name, child));
        // The last item needs only its name, so it is never bound and need not be a folder.
        if (!NextItemOf(item)->mkid.cb)
            break;
        ComReference<IShellFolder> inner;
        if (FAILED(folder->BindToObject(child, nullptr, IID_IShellFolder, inner.Put())))
            return {};
        folder = std::move(inner);
    }
    return names;
}
