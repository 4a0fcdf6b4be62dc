// The window at the screen DPIs of 100 %, 125 %, 150 % and 200 %: the design at 96 DPI,
// scaled whole, pictures included, and inside the screen's work area.
#include "Driver.h"
#include "ScreenDpi.h"
#include "ScreenPixels.h"

#include "TempFolder.h"
#include "win32/ModuleResource.h"
#include "window/JpegDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Designed sizes, in pixels at 96 DPI (resources/MainForm.layout).
constexpr int kClientWidth = 601, kClientHeight = 304;
constexpr int kDesignedLeft = 295, kDesignedTop = 106;
constexpr RECT kBannerArea{0, 0, 601, 177};
constexpr int kBannerWidth = 600;     // the picture; its last rows lie below its area
constexpr int kControlsBelowTop = 184;  // the first controls under the banner
constexpr RECT kTitleArea{216, 184, 425, 225};

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }
RECT Scaled(const RECT& r, int dpi) { return {Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.right, dpi), Scaled(r.bottom, dpi)}; }

std::string Text(const RECT& r)
{
    std::ostringstream text;
    text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return text.str();
}

// The window's background is black; a picture or a text is anything brighter.
bool IsDrawn(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 12; }

// The smallest rectangle holding every drawn pixel of region (client coordinates).
RECT DrawnBox(const ScreenPixels& client, const RECT& region)
{
    RECT box{region.right, region.bottom, region.left, region.top};
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            if (IsDrawn(client.Local(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// Each edge of actual within tolerance pixels of expected.
::testing::AssertionResult IsNear(const RECT& actual, const RECT& expected, int tolerance)
{
    if (std::abs(actual.left - expected.left) <= tolerance && std::abs(actual.top - expected.top) <= tolerance &&
        std::abs(actual.right - expected.right) <= tolerance && std::abs(actual.bottom - expected.bottom) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Text(actual) << " where " << Text(expected) << " was expected";
}

// A picture held as rows of colours, to resize the 96-DPI window by a DPI's factor.
struct Image {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image CopyOf(const ScreenPixels& screen)
{
    Image image{screen.Width(), screen.Height(), {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(screen.Local(x, y));
    return image;
}

// Bilinear resampling to width x height.
Image Resized(const Image& source, int width, int height)
{
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const double sy = std::clamp((y + 0.5) * source.height / height - 0.5, 0.0, source.height - 1.0);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, source.height - 1);
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx = std::clamp((x + 0.5) * source.width / width - 0.5, 0.0, source.width - 1.0);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, source.width - 1);
            const double fx = sx - x0;
            auto mix = [&](int shift) {
                auto channel = [&](COLORREF c) { return double((c >> shift) & 0xFF); };
                const double top = channel(source.At(x0, y0)) * (1 - fx) + channel(source.At(x1, y0)) * fx;
                const double bottom = channel(source.At(x0, y1)) * (1 - fx) + channel(source.At(x1, y1)) * fx;
                return static_cast<DWORD>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            };
            image.pixels.push_back(mix(0) | mix(8) | mix(16));
        }
    }
    return image;
}

// The blocks (of blockSize pixels square) whose mean colours differ by more than tolerance
// in some channel. Crisp text drawn at its size and a resampled picture differ from the small
// window enlarged pixel by pixel, but hardly in a block's mean; a black band or a picture at
// another size differs in many blocks.
struct Difference {
    int blocks = 0, differing = 0;
    std::vector<POINT> examples;  // top left corners, in pixels at 96 DPI
};

Difference CompareBlocks(const Image& actual, const Image& expected, int blockSize, int dpi, int tolerance)
{
    Difference result;
    for (int top = 0; top + blockSize <= actual.height; top += blockSize) {
        for (int left = 0; left + blockSize <= actual.width; left += blockSize) {
            double sums[2][3] = {};
            for (int y = top; y < top + blockSize; ++y)
                for (int x = left; x < left + blockSize; ++x)
                    for (int channel = 0; channel < 3; ++channel) {
                        sums[0][channel] += (actual.At(x, y) >> (8 * channel)) & 0xFF;
                        sums[1][channel] += (expected.At(x, y) >> (8 * channel)) & 0xFF;
                    }
            double worst = 0;
            for (int channel = 0; channel < 3; ++channel)
                worst = std::max(worst, std::abs(sums[0][channel] - sums[1][channel]) / (blockSize * blockSize));
            ++result.blocks;
            if (worst > tolerance) {
                ++result.differing;
                if (result.examples.size() < 8)
                    result.examples.push_back(POINT{MulDiv(left, 96, dpi), MulDiv(top, 96, dpi)});
            }
        }
    }
    return result;
}

// The banner as the program stores it, decoded here at its natural size.
DecodedPicture StoredBanner()
{
    DecodedPicture banner;
    const HMODULE image =
        LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const std::optional<std::string_view> jpeg = image ? FindResourceBytes(image, "BANNER", kRawDataType) : std::nullopt;
    std::string error;
    if (!jpeg || !DecodeJpeg(jpeg->data(), jpeg->size(), banner, error))
        ADD_FAILURE() << "cannot read the program's banner " << error;
    if (image)
        FreeLibrary(image);
    return banner;
}

// The program started at one DPI, its window painted, the pointer away from it.
struct WindowAtDpi {
    explicit WindowAtDpi(const ScreenDpi& dpiSetting, int dpi)
    {
        EXPECT_TRUE(dpiSetting.Set(dpi)) << "cannot set the screen DPI to " << dpi;
        app.emplace(folder.Path(), folder.Path());
        SetCursorPos(2, 2);  // no hint over the window
        if (app->MainWindow()) {
            EXPECT_TRUE(ScreenPixels::WaitUntilPainted(app->MainWindow())) << "the window never stopped changing";
        }
    }
    HWND Window() const { return app->MainWindow(); }
    TempFolder folder;
    std::optional<ProgramUnderTest> app;
};

class DpiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Rectangles in real screen pixels: the program is aware of its DPI, and Windows maps
        // a window's rectangles for a process that is not to that process's own DPI.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    }
    ScreenDpi m_dpi{96};
};

}  // namespace

// At 96 DPI the window is as designed: in its place, at its size, the banner pixel for pixel
// as decoded and cut to its area, not filtered.
TEST_F(DpiTest, At96DpiTheWindowIsAsDesigned)
{
    const WindowAtDpi window(m_dpi, 96);
    ASSERT_TRUE(window.Window());
    RECT frame{};
    GetWindowRect(window.Window(), &frame);
    EXPECT_EQ(frame.left, kDesignedLeft);
    EXPECT_EQ(frame.top, kDesignedTop);
    const ScreenPixels client = ScreenPixels::OfClientArea(window.Window());
    ASSERT_EQ(client.Width(), kClientWidth);
    ASSERT_EQ(client.Height(), kClientHeight);

    const DecodedPicture banner = StoredBanner();
    ASSERT_EQ(banner.width, kBannerWidth);
    int differing = 0;
    for (int y = kBannerArea.top; y < kBannerArea.bottom; ++y)
        for (int x = 0; x < kBannerWidth; ++x) {
            const unsigned char* bgr = &banner.pixels[static_cast<size_t>(y) * banner.stride + 3 * x];
            const COLORREF shown = client.Local(x, y);
            const bool isUnderLabel = x >= 216 && x < 395 && y < 30;  // the site's name, on black
            if (!isUnderLabel && shown != RGB(bgr[2], bgr[1], bgr[0]))
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "banner pixels not as decoded";
    EXPECT_TRUE(IsNear(DrawnBox(client, RECT{0, 0, kClientWidth, kControlsBelowTop}),
                       RECT{0, 0, kBannerWidth, kBannerArea.bottom}, 0));
}

// At 120, 144 and 192 DPI the client area is the 96-DPI one enlarged by the same factor
// (within a tolerance for crisp text and resampling), the banner fills the same share of it
// and the title keeps its scaled size. The window lies inside the work area, at its designed
// place where that fits (a 1280 x 1024 desktop: not at 192 DPI).
TEST_F(DpiTest, AtHigherDpisTheWindowIsTheDesignScaledWhole)
{
    Image designed;
    RECT designedTitle{};
    {
        const WindowAtDpi window(m_dpi, 96);
        ASSERT_TRUE(window.Window());
        const ScreenPixels client = ScreenPixels::OfClientArea(window.Window());
        designed = CopyOf(client);
        designedTitle = DrawnBox(client, kTitleArea);
    }
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    for (const int dpi : {120, 144, 192}) {
        SCOPED_TRACE(::testing::Message() << dpi << " DPI");
        const WindowAtDpi window(m_dpi, dpi);
        ASSERT_TRUE(window.Window());
        const ScreenPixels client = ScreenPixels::OfClientArea(window.Window());
        ASSERT_EQ(client.Width(), Scaled(kClientWidth, dpi));
        ASSERT_EQ(client.Height(), Scaled(kClientHeight, dpi));

        // The picture and the site's name above it: all that lies over the controls.
        EXPECT_TRUE(IsNear(DrawnBox(client, RECT{0, 0, client.Width(), Scaled(kControlsBelowTop, dpi)}),
                           RECT{0, 0, Scaled(kBannerWidth, dpi), Scaled(kBannerArea.bottom, dpi)}, 1))
            << "banner";
        EXPECT_TRUE(IsNear(DrawnBox(client, Scaled(kTitleArea, dpi)), Scaled(designedTitle, dpi), 2)) << "title";

        const int block = Scaled(8, dpi);
        const Difference difference =
            CompareBlocks(CopyOf(client), Resized(designed, client.Width(), client.Height()), block, dpi, 40);
        std::ostringstream where;
        for (const POINT& p : difference.examples)
            where << " (" << p.x << "," << p.y << ")";
        EXPECT_LE(difference.differing * 100, difference.blocks * 2)
            << difference.differing << " of " << difference.blocks << " blocks differ, at 96-DPI places" << where.str();

        RECT frame{};
        GetWindowRect(window.Window(), &frame);
        RECT inside{};
        IntersectRect(&inside, &frame, &workArea);
        EXPECT_TRUE(EqualRect(&inside, &frame)) << "window " << Text(frame) << ", work area " << Text(workArea);
        if (kDesignedLeft + (frame.right - frame.left) <= workArea.right) {
            EXPECT_EQ(frame.left, kDesignedLeft);
            EXPECT_EQ(frame.top, kDesignedTop);
        }
    }
}
