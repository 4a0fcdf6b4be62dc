// JpegDecoder.cpp: libjpeg behind an error manager that jumps back here instead of exiting.
#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;  // first member: libjpeg hands us a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void ExitByJump(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

extern "C" void IgnoreMessage(j_common_ptr) {}

// Only C objects live in this frame: the jump back must skip no destructor.
bool Decode(const unsigned char* data, unsigned long size, int scaleEighths, RowsDestination destination,
            void* context, ErrorManager* errors)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ExitByJump;
    errors->base.output_message = IgnoreMessage;
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;  // the DIB's byte order, no swap afterwards
    info.scale_num = static_cast<unsigned int>(scaleEighths);
    info.scale_denom = kJpegScaleDenominator;
    jpeg_start_decompress(&info);
    int stride = 0;
    unsigned char* const first = destination(context, static_cast<int>(info.output_width),
                                             static_cast<int>(info.output_height), stride);
    if (!first) {
        // Not snprintf: it would bring the C library's whole formatting into the program.
        static const char kNoRoom[] = "no room for the picture";
        std::memcpy(errors->message, kNoRoom, sizeof kNoRoom);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = first + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(stride);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The rows of a DecodedPicture, in its own vector.
unsigned char* IntoDecodedPicture(void* context, int width, int height, int& stride)
{
    auto* picture = static_cast<DecodedPicture*>(context);
    picture->width = width;
    picture->height = height;
    picture->stride = stride = DibRowStride(width);
    picture->pixels.assign(static_cast<size_t>(stride) * height, 0);
    return picture->pixels.data();
}

}  // namespace

bool DecodeJpegInto(const void* data, size_t size, RowsDestination destination, void* context, std::string& error,
                    int scaleEighths)
{
    ErrorManager errors{};
    if (!data || size == 0) {
        error = "no picture data";
        return false;
    }
    if (scaleEighths < 1 || scaleEighths > kJpegLargestScale) {
        error = "no such scale";
        return false;
    }
    if (Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), scaleEighths, destination,
               context, &errors))
        return true;
    error = errors.message;
    return false;
}

bool DecodeJpeg(const void* data, size_t size, DecodedPicture& picture, std::string& error, int scaleEighths)
{
    if (DecodeJpegInto(data, size, IntoDecodedPicture, &picture, error, scaleEighths))
        return true;
    picture = DecodedPicture();
    return false;
}
