// libjpeg, linked statically, decodes from memory and reports bad data without exiting.
#include "window/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// A small JPEG made here: left half red, right half blue.
std::string MakeJpeg(int width, int height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // own failures through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes jpeg_mem_dest allocate the output itself and grow it as
    // needed; the caller must free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row serves every line of the picture. Green stays 0 from the fill; at width 33 columns 0
    // to 15 are red and 16 to 32 blue.
    std::string row(static_cast<size_t>(width) * 3, '\0');
    for (int x = 0; x < width; ++x) {
        row[x * 3 + 0] = static_cast<char>(x < width / 2 ? 255 : 0);
        row[x * 3 + 2] = static_cast<char>(x < width / 2 ? 0 : 255);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress, and destroying the compressor
    // does not free the buffer.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace

TEST(JpegDecode, DecodesFromMemoryIntoBlueGreenRedRows)
{
    const std::string jpeg = MakeJpeg(33, 7);
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), picture, error)) << error;
    EXPECT_EQ(picture.width, 33);
    EXPECT_EQ(picture.height, 7);
    EXPECT_EQ(picture.stride, 100);  // 99 rounded up to a multiple of 4
    // Row 3, columns 2 and 30, lie well away from the colour edge at column 16, where lossy
    // compression mixes the halves; hence also the loose limits.
    const unsigned char* left = &picture.pixels[3 * picture.stride + 2 * 3];
    const unsigned char* right = &picture.pixels[3 * picture.stride + 30 * 3];
    EXPECT_GT(left[2], 200);  // red
    EXPECT_LT(left[0], 60);
    EXPECT_GT(right[0], 200); // blue
    EXPECT_LT(right[2], 60);
}

// The window's DPIs decode straight at their size: eighths of it, rounded up, colours kept.
TEST(JpegDecode, DecodesAtEighthsOfItsSize)
{
    const std::string jpeg = MakeJpeg(33, 7);
    struct Case { int eighths; int width; int height; };
    // At 10 eighths 33 x 7 gives 41.25 x 8.75, so 42 x 9; at 4 it gives 16.5 x 3.5, so 17 x 4.
    const Case cases[] = {{8, 33, 7}, {10, 42, 9}, {12, 50, 11}, {16, 66, 14}, {4, 17, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eighths);
        DecodedPicture picture;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), picture, error, c.eighths)) << error;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.pixels.size(), static_cast<size_t>(picture.stride) * picture.height);
        const unsigned char* left = &picture.pixels[static_cast<size_t>(picture.height / 2) * picture.stride];
        // The last pixel is found from the width, not the stride, which may include padding bytes.
        const unsigned char* right = left + 3 * (picture.width - 1);
        EXPECT_GT(left[2], 200);
        EXPECT_GT(right[0], 200);
    }
    // These sit just outside the 1 to 16 eighths asked for, and must be refused with a message.
    for (const int eighths : {0, 17}) {
        DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(jpeg.data(), jpeg.size(), picture, error, eighths)) << eighths;
        EXPECT_FALSE(error.empty());
    }
}

TEST(JpegDecode, BadDataIsReportedAndTheProcessGoesOn)
{
    const std::string good = MakeJpeg(16, 16);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"not a JPEG", std::string("GIF89a and so on")},
        {"cut after the header", good.substr(0, 40)},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(c.bytes.data(), c.bytes.size(), picture, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A failed decode must leave no partial pixels behind.
        EXPECT_TRUE(picture.pixels.empty()) << c.name;
    }
}
