// AreaShrink.h: shrinks a 24-bit picture in memory, each new pixel the average of the area
// of the old picture it covers.
#pragma once
#include <cstddef>

// Rows of three bytes a pixel. stride is the distance from one row to the next, negative
// for a picture stored bottom-up, with first then the top row's address.
template <typename Byte>
struct BasicPixelRows {
    Byte* first = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};
using PixelRows = BasicPixelRows<const unsigned char>;
using WritablePixelRows = BasicPixelRows<unsigned char>;

// Writes source into target's size, neither larger than source's. Pixels the edge of a
// new pixel's area cuts count by the share of them inside it; the averages are rounded.
// A same-sized target gets an exact copy.
void ShrinkByArea(const PixelRows& source, const WritablePixelRows& target);
