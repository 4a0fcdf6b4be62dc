// Pictures.cpp: decodes the banner JPEG and sizes both pictures into screen-ready bitmaps.
#include "Pictures.h"

#include "AreaShrink.h"
#include "JpegDecoder.h"

#include "win32/ModuleResource.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// A copy of source (width x height) stretched to newWidth x newHeight with the system's
// smoothing filter. Halftone wants its brush origin set after the mode is chosen.
Bitmap StretchedCopy(HBITMAP source, int width, int height, int newWidth, int newHeight)
{
    Bitmap copy(CreateCompatibleBitmap(WindowDc().Get(), newWidth, newHeight));
    if (!copy.Get())
        return copy;
    const MemoryDc from, to;
    {
        const SelectedObject reading(from.Get(), source), writing(to.Get(), copy.Get());
        SetStretchBltMode(to.Get(), HALFTONE);
        SetBrushOrgEx(to.Get(), 0, 0, nullptr);
        StretchBlt(to.Get(), 0, 0, newWidth, newHeight, from.Get(), 0, 0, width, height, SRCCOPY);
    }
    return copy;
}

// A top-down 24-bit DIB section of that size; bits is where its rows start.
Bitmap NewDibSection(int width, int height, void*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

// The decoder writes its rows straight into the DIB section that is then drawn: no copy of
// the picture on its way to the screen.
unsigned char* IntoNewDibSection(void* context, int width, int height, int& stride)
{
    auto* picture = static_cast<Picture*>(context);
    void* bits = nullptr;
    picture->bitmap = NewDibSection(width, height, bits);
    if (!picture->bitmap.Get())
        return nullptr;
    picture->width = width;
    picture->height = height;
    stride = DibRowStride(width);
    return static_cast<unsigned char*>(bits);
}

// A DIB section holding the decoded rows, ready to be drawn.
Picture PictureOf(const DecodedPicture& decoded)
{
    void* bits = nullptr;
    Picture picture;
    picture.bitmap = NewDibSection(decoded.width, decoded.height, bits);
    if (!picture.bitmap.Get())
        return Picture();
    std::memcpy(bits, decoded.pixels.data(), decoded.pixels.size());
    picture.width = decoded.width;
    picture.height = decoded.height;
    return picture;
}

// The picture decoded straight at dpi / 96 of its size, where that is a whole number of
// eighths (96, 120, 144, 192 DPI): at 144 DPI some 15 ms less at start than decoding it
// whole and stretching it with the smoothing filter, and as smooth. Nothing where the DPI is
// no such step.
std::optional<Picture> DecodedAtScale(const std::string_view& jpeg, int dpi)
{
    constexpr int kDpiPerEighth = 96 / kJpegScaleDenominator;
    const int eighths = dpi / kDpiPerEighth;
    if (dpi % kDpiPerEighth != 0 || eighths < 1 || eighths > kJpegLargestScale)
        return std::nullopt;
    Picture picture;
    std::string error;
    if (!DecodeJpegInto(jpeg.data(), jpeg.size(), IntoNewDibSection, &picture, error, eighths))
        return Picture();
    return picture;
}

// The rows of a stored bitmap in the executable's image: only a plain 24-bit one, which is
// what the build stores; nothing for any other kind.
std::optional<PixelRows> StoredRows(HINSTANCE instance, const char* resourceName)
{
    const std::optional<std::string_view> stored = FindResourceBytes(instance, resourceName, MAKEINTRESOURCEA(2));
    if (!stored || stored->size() < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, stored->data(), sizeof header);
    if (header.biSize < sizeof header || header.biPlanes != 1 || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == LONG_MIN)
        return std::nullopt;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const std::size_t offset = header.biSize + std::size_t(header.biClrUsed) * sizeof(RGBQUAD);
    const std::size_t stride = static_cast<std::size_t>(DibRowStride(header.biWidth));
    if (header.biWidth > (1 << 16) || height > (1 << 16) || offset > stored->size() ||
        (stored->size() - offset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;
    const auto* const bits = reinterpret_cast<const unsigned char*>(stored->data()) + offset;
    PixelRows rows{bits, header.biWidth, height, static_cast<std::ptrdiff_t>(stride)};
    if (header.biHeight > 0) {  // bottom-up: the top row is stored last
        rows.first = bits + (height - 1) * stride;
        rows.stride = -rows.stride;
    }
    return rows;
}

// The largest size with the picture's proportions that fits the area.
SIZE FittedSize(int width, int height, int maxWidth, int maxHeight)
{
    const int fittedWidth = std::min(maxWidth, MulDiv(width, maxHeight, height));
    return SIZE{fittedWidth, std::min(maxHeight, MulDiv(height, fittedWidth, width))};
}

}  // namespace

Picture LoadJpegPicture(HINSTANCE instance, const char* resourceName, int dpi)
{
    const std::optional<std::string_view> jpeg = FindResourceBytes(instance, resourceName, kRawDataType);
    if (!jpeg)
        return Picture();
    if (std::optional<Picture> scaled = DecodedAtScale(*jpeg, dpi))
        return std::move(*scaled);
    DecodedPicture decoded;
    std::string error;
    if (!DecodeJpeg(jpeg->data(), jpeg->size(), decoded, error))
        return Picture();
    Picture picture = PictureOf(decoded);
    if (!picture.bitmap.Get())
        return picture;
    const int width = MulDiv(decoded.width, dpi, 96), height = MulDiv(decoded.height, dpi, 96);
    Bitmap scaled = StretchedCopy(picture.bitmap.Get(), decoded.width, decoded.height, width, height);
    if (!scaled.Get())
        return picture;  // better at its natural size than none
    picture.bitmap = std::move(scaled);
    picture.width = width;
    picture.height = height;
    return picture;
}

Picture LoadFittedBitmap(HINSTANCE instance, const char* resourceName, int maxWidth, int maxHeight)
{
    Picture picture;
    // Shrunk straight from the executable's image into the bitmap that is drawn: no loaded
    // copy, and none of the device contexts the system's filter needs (some 2 ms at start).
    if (const std::optional<PixelRows> stored = StoredRows(instance, resourceName)) {
        const SIZE fitted = FittedSize(stored->width, stored->height, maxWidth, maxHeight);
        void* bits = nullptr;
        if (fitted.cx > 0 && fitted.cy > 0 && fitted.cx <= stored->width && fitted.cy <= stored->height) {
            picture.bitmap = NewDibSection(fitted.cx, fitted.cy, bits);
            if (!picture.bitmap.Get())
                return Picture();
            ShrinkByArea(*stored, WritablePixelRows{static_cast<unsigned char*>(bits), fitted.cx, fitted.cy,
                                                    DibRowStride(fitted.cx)});
            picture.width = fitted.cx;
            picture.height = fitted.cy;
            return picture;
        }
    }
    // Made larger (a screen of more than about 220 DPI), or stored in another form.
    const Bitmap source(static_cast<HBITMAP>(LoadImageA(instance, resourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP size{};
    if (!source.Get() || !GetObjectA(source.Get(), sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0)
        return picture;
    const SIZE fitted = FittedSize(size.bmWidth, size.bmHeight, maxWidth, maxHeight);
    const int width = fitted.cx, height = fitted.cy;

    picture.bitmap = StretchedCopy(source.Get(), size.bmWidth, size.bmHeight, width, height);
    if (!picture.bitmap.Get())
        return Picture();
    picture.width = width;
    picture.height = height;
    return picture;
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& area)
{
    if (!picture.bitmap.Get())
        return;
    const MemoryDc memory;
    const SelectedObject selected(memory.Get(), picture.bitmap.Get());
    const int width = std::min<int>(picture.width, area.right - area.left);
    const int height = std::min<int>(picture.height, area.bottom - area.top);
    BitBlt(dc, area.left, area.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}
