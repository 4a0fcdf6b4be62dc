// Shrinking the title picture by area: exact averages, either row order, and the stored
// picture fitted into the layout's box at each screen size.
#include "window/AreaShrink.h"
#include "window/GdiObjects.h"
#include "window/Pictures.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Pixel = std::array<int, 3>;

// Three bytes a pixel, rows top to bottom with no padding.
std::vector<unsigned char> RowsOf(const std::vector<Pixel>& pixels)
{
    std::vector<unsigned char> bytes;
    for (const Pixel& pixel : pixels)
        for (int value : pixel)
            bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

std::vector<Pixel> PixelsOf(const std::vector<unsigned char>& bytes)
{
    std::vector<Pixel> pixels;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return pixels;
}

std::vector<Pixel> Shrunk(const std::vector<Pixel>& source, int width, int height, int newWidth, int newHeight)
{
    std::vector<unsigned char> from = RowsOf(source);
    std::vector<unsigned char> to(static_cast<size_t>(newWidth) * newHeight * 3, 0xCD);
    ShrinkByArea(PixelRows{from.data(), width, height, width * 3},
                 WritablePixelRows{to.data(), newWidth, newHeight, newWidth * 3});
    return PixelsOf(to);
}

// The picture's pixels as drawn: top-down, three bytes each, rows padded as a DIB's.
std::vector<unsigned char> TopDownBits(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned char> bits(static_cast<size_t>((width * 3 + 3) & ~3) * height);
    const WindowDc screen;
    if (GetDIBits(screen.Get(), bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS) != height)
        bits.clear();
    return bits;
}

// The mean of one channel over a quarter of the picture (0 top left, 1 top right, 2 bottom
// left, 3 bottom right).
double QuarterMean(const std::vector<unsigned char>& bits, int width, int height, int quarter, int channel)
{
    const int stride = (width * 3 + 3) & ~3;
    const int left = quarter % 2 ? width / 2 : 0, top = quarter / 2 ? height / 2 : 0;
    double sum = 0;
    int count = 0;
    for (int y = top; y < top + height / 2; ++y)
        for (int x = left; x < left + width / 2; ++x, ++count)
            sum += bits[static_cast<size_t>(y) * stride + x * 3 + channel];
    return sum / count;
}

}  // namespace

TEST(AreaShrink, EachNewPixelIsTheAverageOfTheAreaItCovers)
{
    struct Case {
        const char* name;
        int width, height, newWidth, newHeight;
        std::vector<Pixel> source, expected;
    };
    const Case cases[] = {
        {"four into one, rounded", 2, 2, 1, 1,
         {{0, 10, 255}, {1, 20, 255}, {1, 30, 0}, {0, 41, 0}},
         {{1, 25, 128}}},
        // 3 into 2: the middle pixel is cut in half, each half counting a third of a new one.
        {"three into two across", 3, 1, 2, 1,
         {{0, 30, 90}, {90, 60, 90}, {180, 90, 0}},
         {{30, 40, 90}, {150, 80, 30}}},
        {"three into two down", 1, 3, 1, 2,
         {{0, 30, 90}, {90, 60, 90}, {180, 90, 0}},
         {{30, 40, 90}, {150, 80, 30}}},
        {"same size: a copy", 2, 1, 2, 1,
         {{7, 8, 9}, {250, 251, 252}},
         {{7, 8, 9}, {250, 251, 252}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shrunk(c.source, c.width, c.height, c.newWidth, c.newHeight), c.expected) << c.name;
}

// The title's sizes: every pixel of a one-coloured picture keeps the colour only if each new
// pixel's shares add up to exactly one, at these uneven ratios too.
TEST(AreaShrink, OneColourStaysOneColourAtUnevenRatios)
{
    const Pixel colour{12, 200, 77};
    for (const SIZE to : {SIZE{177, 41}, SIZE{263, 61}, SIZE{418, 96}, SIZE{1, 1}}) {
        const std::vector<Pixel> shrunk = Shrunk(std::vector<Pixel>(419 * 97, colour), 419, 97, to.cx, to.cy);
        EXPECT_EQ(shrunk, std::vector<Pixel>(static_cast<size_t>(to.cx) * to.cy, colour)) << to.cx << "x" << to.cy;
    }
}

// A bitmap stored bottom-up is read from its last row with a negative stride: the same
// picture comes out as from its top-down rows.
TEST(AreaShrink, BottomUpRowsGiveTheSamePicture)
{
    const std::vector<Pixel> topDown = {{0, 0, 0}, {30, 60, 90}, {60, 120, 180}, {90, 180, 255},
                                        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255},
                                        {1, 2, 3}};  // 3 x 3
    std::vector<unsigned char> rows = RowsOf(topDown);
    std::vector<unsigned char> bottomUp;
    for (int y = 2; y >= 0; --y)
        bottomUp.insert(bottomUp.end(), rows.begin() + y * 9, rows.begin() + (y + 1) * 9);
    std::vector<unsigned char> fromTop(2 * 2 * 3), fromBottom(2 * 2 * 3);
    ShrinkByArea(PixelRows{rows.data(), 3, 3, 9}, WritablePixelRows{fromTop.data(), 2, 2, 6});
    ShrinkByArea(PixelRows{bottomUp.data() + 2 * 9, 3, 3, -9}, WritablePixelRows{fromBottom.data(), 2, 2, 6});
    EXPECT_EQ(fromBottom, fromTop);
    EXPECT_NE(PixelsOf(fromTop)[0], PixelsOf(fromTop)[2]);  // top and bottom differ: the test can see a flip
}

// The stored title, fitted into the layout's box at 96, 144 and 288 DPI: its proportions,
// and each quarter of it as light and as coloured as the same quarter of the stored picture.
TEST(AreaShrink, TitleFitsItsBoxWithEachQuarterInPlace)
{
    const HMODULE image = TrobelinImage();
    ASSERT_TRUE(image);
    const Bitmap stored(static_cast<HBITMAP>(LoadImageA(image, "TITLE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ASSERT_TRUE(stored.Get());
    const std::vector<unsigned char> storedBits = TopDownBits(stored.Get(), 419, 97);
    ASSERT_FALSE(storedBits.empty());
    // Top and bottom of the stored title differ enough for a flipped picture to show.
    ASSERT_GT(std::abs(QuarterMean(storedBits, 419, 97, 0, 1) - QuarterMean(storedBits, 419, 97, 2, 1)), 8.0);

    struct Case { int boxWidth, boxHeight, width, height; };
    for (const Case c : {Case{209, 41, 177, 41}, Case{313, 61, 263, 61}, Case{627, 123, 531, 123}}) {
        const Picture picture = LoadFittedBitmap(image, "TITLE", c.boxWidth, c.boxHeight);
        ASSERT_TRUE(picture.bitmap.Get()) << c.boxWidth;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        const std::vector<unsigned char> bits = TopDownBits(picture.bitmap.Get(), picture.width, picture.height);
        ASSERT_FALSE(bits.empty());
        for (int quarter = 0; quarter < 4; ++quarter)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(QuarterMean(bits, picture.width, picture.height, quarter, channel),
                            QuarterMean(storedBits, 419, 97, quarter, channel), 4.0)
                    << c.boxWidth << "x" << c.boxHeight << ", quarter " << quarter << ", channel " << channel;
    }
}
