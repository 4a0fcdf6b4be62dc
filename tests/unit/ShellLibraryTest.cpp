// Which features the shell functions at hand allow: each feature needs only its own.
#include "window/ShellLibrary.h"

#include <gtest/gtest.h>

namespace {

// Holds one reference to a loaded library and gives it back on destruction; copying is deleted
// because two owners would free it twice. A failed load leaves handle null.
struct Module {
    explicit Module(const char* name) : handle(LoadLibraryA(name)) {}
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module() { if (handle) FreeLibrary(handle); }
    HMODULE handle;
};

}  // namespace

TEST(ShellLibrary, EachFeatureWorksWithTheFunctionsItNeeds)
{
    const Module shell("shell32.dll");
    const Module com("ole32.dll");
    const Module oldShell("shellstub.dll");  // built beside the tests, lacks SHParseDisplayName
    // Bind is also given null handles on purpose below, so a failed load would silently turn one
    // case into another.
    ASSERT_TRUE(shell.handle && com.handle && oldShell.handle);

    struct Case { const char* name; HMODULE shell; HMODULE com; bool canBrowse, canPreselect, canName, canOpen, canElevate; };
    // Without COM only browsing is lost. With the old shell browsing and opening stay, while
    // preselecting, naming and elevating go. Without a shell nothing is left, even with COM
    // present.
    const Case cases[] = {
        {"full system", shell.handle, com.handle, true, true, true, true, true},
        {"shell without SHParseDisplayName", oldShell.handle, com.handle, true, false, false, true, false},
        {"no COM", shell.handle, nullptr, false, true, true, true, true},
        {"no shell", nullptr, com.handle, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellLibrary library = ShellLibrary::Bind(c.shell, c.com);
        EXPECT_EQ(library.CanBrowseForFolders(), c.canBrowse);
        EXPECT_EQ(library.CanParseDisplayNames(), c.canPreselect);
        EXPECT_EQ(library.CanNameFolders(), c.canName);
        EXPECT_EQ(library.CanOpenAddresses(), c.canOpen);
        EXPECT_EQ(library.CanStartElevated(), c.canElevate);
    }
}
