// JpegDecoder.h: decodes a baseline JPEG held in memory into a top-down 24-bit DIB.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    int stride = 0;                    // bytes per row, a multiple of 4 as a DIB needs
    std::vector<unsigned char> pixels; // rows top to bottom, blue-green-red
};

// The bytes of one row of a 24-bit DIB: three per pixel, rounded up to four as a DIB's
// rows start on four bytes.
constexpr int DibRowStride(int width) { return (width * 3 + 3) & ~3; }

// The finest step of size libjpeg can decode at directly: eighths, from 1/8 to 16/8.
inline constexpr int kJpegScaleDenominator = 8;
inline constexpr int kJpegLargestScale = 16;

// False for data libjpeg rejects; error then says why. Never exits the process. With
// scaleEighths other than 8 the picture comes out at that many eighths of its size
// (rounded up), scaled while it is decoded.
bool DecodeJpeg(const void* data, size_t size, DecodedPicture& picture, std::string& error,
                int scaleEighths = kJpegScaleDenominator);

// Where the rows go, so that they need no copy: called once the picture's size is known, it
// returns the first row's address with stride set to the distance between rows (each row
// width * 3 bytes, blue-green-red), or null to stop the decoding.
using RowsDestination = unsigned char* (*)(void* context, int width, int height, int& stride);

// DecodeJpeg into the caller's memory.
bool DecodeJpegInto(const void* data, size_t size, RowsDestination destination, void* context, std::string& error,
                    int scaleEighths = kJpegScaleDenominator);
