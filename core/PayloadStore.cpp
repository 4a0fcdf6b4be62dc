// PayloadStore.cpp: writes embedded entries through a temporary file and an atomic replace.
#include "PayloadStore.h"

#include "Errors.h"
#include "Handles.h"

namespace {

std::string FullPathOf(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return length && length < sizeof buffer ? std::string(buffer, length) : path;
}

// Refuses the write for the reasons Windows would give for the target itself, before
// anything is created: a missing folder, a file held open (the running game), a
// read-only file. The open neither truncates nor keeps the file.
void CheckTargetWritable(const std::string& targetPath, const std::string& fullPath)
{
    const DWORD attributes = GetFileAttributesA(targetPath.c_str());
    // Replacing by rename would slip past a read-only target (and Wine run as root lets
    // any open for writing through), so the bit is checked here.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw EFCreateError(fullPath, ERROR_ACCESS_DENIED);
    FileHandle probe(CreateFileA(targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.IsValid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw EFCreateError(fullPath, error);
    }
}

// Deletes the temporary file unless the replace consumed it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { if (!m_isMoved) DeleteFileA(m_path.c_str()); }
    const std::string& Path() const { return m_path; }
    void MarkMoved() { m_isMoved = true; }

private:
    std::string m_path;
    bool m_isMoved = false;
};

}  // namespace

std::string TemporaryPathFor(const std::string& targetPath)
{
    // A fixed name beside the target: a file left by a killed run is overwritten and
    // consumed by the next write of the same target.
    return targetPath + ".trobelin-tmp";
}

bool SaveResourceToFile(const char* resourceType, const char* resourceName, const std::string& targetPath,
                        HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, resourceName, resourceType);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded)
        throw EResNotFound(resourceName);
    const DWORD size = SizeofResource(module, resource);
    const void* bytes = LockResource(loaded);  // stays mapped with the module; nothing to free

    const std::string fullPath = FullPathOf(targetPath);
    CheckTargetWritable(targetPath, fullPath);

    TemporaryFile temporary(TemporaryPathFor(targetPath));
    {
        FileHandle file(CreateFileA(temporary.Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            throw EFCreateError(fullPath, GetLastError());
        if (size > 0) {
            // One write straight from the loaded image. A full disk can report success with
            // a short count, so the count is what decides.
            DWORD written = 0;
            if (!WriteFile(file.Get(), bytes, size, &written, nullptr) || written != size)
                throw EWriteError();
        }
        if (!FlushFileBuffers(file.Get()) || !file.Close())
            throw EWriteError();
    }
    if (!MoveFileExA(temporary.Path().c_str(), targetPath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EFCreateError(fullPath, GetLastError());
    temporary.MarkMoved();
    return true;
}
