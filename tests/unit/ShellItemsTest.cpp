// The shell's names along a path: what the folder dialog's tree is walked by when its own
// search misses.
#include "window/ShellItems.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(ShellItems, NamesLeadFromTheDesktopDownToTheFolder)
{
    TempFolder root;
    const std::string game = root / "Campa\xf1" "a";  // "Campaña": the ANSI code page's letters
    ASSERT_TRUE(CreateDirectoryA(game.c_str(), nullptr));

    const std::vector<std::wstring> names = ShellNamesAlong(game);
    // My Computer, the drive, every folder of the temporary path, then the folder itself.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.back(), L"Campa\x00f1" L"a");
    EXPECT_EQ(names[names.size() - 2], std::wstring(root.Path().begin() + root.Path().find_last_of('\\') + 1,
                                                    root.Path().end()));
    for (const std::wstring& name : names)
        EXPECT_FALSE(name.empty());

    EXPECT_TRUE(ShellNamesAlong(root / "Gone").empty());
}
