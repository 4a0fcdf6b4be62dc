// What the executable carries besides the game files: version record, icon, pictures.
#include "window/JpegDecoder.h"

#include "Files.h"

#include "win32/ModuleResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the resource into a string and turns a missing value into an empty one, so callers check
// the length before they index or cast.
std::string ResourceBytes(const char* name, LPCSTR type)
{
    return std::string(FindResourceBytes(TrobelinImage(), name, type).value_or(""));
}

}  // namespace

TEST(Resources, VersionRecordNamesTheProgram)
{
    const std::string path = TrobelinPath();
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, record.data()));

    // VerQueryValueA hands out pointers into record, not copies, so record must stay alive and
    // unresized while fixed, translation and value are used.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so this is 0x00010000, version 1.0; the zero in the LS
    // half completes 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0C0A);  // Spanish (Spain)
    EXPECT_EQ(translation[1], 1252);

    struct Case { const char* field; const char* value; };
    const Case cases[] = {{"FileDescription", "Trobelin"}, {"InternalName", "Trobelin"}, {"Comments", "Dorvel_zt"},
                          {"CompanyName", "www.example.org"}, {"FileVersion", "1.0.0.0"}, {"ProductVersion", "1.0.0.0"}};
    for (const Case& c : cases) {
        char* value = nullptr;
        // The table key is the translation pair in hex: language 0C0A, then code page 04E4, which
        // is 1252.
        const std::string query = std::string("\\StringFileInfo\\0C0A04E4\\") + c.field;
        ASSERT_TRUE(VerQueryValueA(record.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << c.field;
        EXPECT_STREQ(value, c.value) << c.field;
    }
}

TEST(Resources, IconIs32By33At24BitsPerPixel)
{
    const HICON icon = static_cast<HICON>(LoadImageA(TrobelinImage(), "MAINICON", IMAGE_ICON, 0, 0, 0));  // its own size
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 33);
    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The depth comes from the icon directory because the loaded bitmap may have the screen's
    // colour depth instead of the stored one.
    const std::string group = ResourceBytes("MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_EQ(group.size(), 6u + 14u);  // one image
    // The 14-byte entry follows a 6-byte header and keeps its bit count at offset 6, low byte
    // first, hence index 12.
    EXPECT_EQ(static_cast<unsigned char>(group[6 + 6]), 24);  // its bits per pixel
}

TEST(Resources, PicturesHaveTheirSizesAndFormats)
{
    const std::string banner = ResourceBytes("BANNER", MAKEINTRESOURCEA(10));
    ASSERT_FALSE(banner.empty());
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(banner.data(), banner.size(), picture, error)) << error;
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 183);
    const size_t frame = banner.find("\xFF\xC0");  // baseline frame header
    ASSERT_NE(frame, std::string::npos);
    // Marker 2 bytes, length 2, precision 1, height 2 and width 2 put the component count at
    // offset 9.
    EXPECT_EQ(banner[frame + 9], 3);  // colour components

    const std::string title = ResourceBytes("TITLE", MAKEINTRESOURCEA(2));  // RT_BITMAP
    // A bitmap resource has no file header: it begins with BITMAPINFOHEADER, which must be there
    // in full before the cast.
    ASSERT_GE(title.size(), sizeof(BITMAPINFOHEADER));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(title.data());
    EXPECT_EQ(header->biWidth, 419);
    EXPECT_EQ(header->biHeight, 97);
    EXPECT_EQ(header->biBitCount, 24);
}
