// Which refusals of a switch offer the repeat with administrator rights: only the system's
// own "access denied", never the program's refusal of a read-only file, which reads the same.
#include "core/Errors.h"
#include "core/GameFileSwitch.h"
#include "core/PayloadStore.h"
#include "ui/Elevation.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(Elevation, OnlyTheSystemsAccessDeniedIsOffered)
{
    TempFolder game;
    const std::string exe = game / "Empires2.exe";
    WriteBytes(exe, "old game");
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_READONLY);
    try {
        SaveResourceToFile(kPayloadType, kPayload20Exe, exe, TrobelinImage());
        ADD_FAILURE() << "a read-only executable was replaced";
    } catch (const EFCreateError& refusal) {
        EXPECT_EQ(refusal.SystemError(), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(IsSystemAccessDenied(refusal));
    }
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(IsSystemAccessDenied(EFCreateError(exe, ERROR_ACCESS_DENIED)));
    EXPECT_FALSE(IsSystemAccessDenied(EFCreateError(exe, ERROR_SHARING_VIOLATION)));
}
