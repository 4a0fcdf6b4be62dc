// FileDisposition.cpp: through ntdll, which every Windows from XP on and Wine export alike;
// SetFileInformationByHandle came only with Vista.
#include "FileDisposition.h"

#include "BoundFunction.h"

namespace {

struct IoStatusBlock {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};
struct FileDispositionInformation {
    BOOLEAN deleteFile;
};
constexpr int kFileDispositionInformationClass = 13;
using SetInformationFile = LONG(WINAPI*)(HANDLE, IoStatusBlock*, PVOID, ULONG, int);

}  // namespace

bool DeleteWhenClosed(HANDLE file)
{
    static SetInformationFile setInformation = nullptr;
    if (!setInformation && !BindFunction(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile", setInformation))
        return false;
    IoStatusBlock status{};
    FileDispositionInformation disposition{TRUE};
    return setInformation(file, &status, &disposition, sizeof disposition, kFileDispositionInformationClass) >= 0;
}
