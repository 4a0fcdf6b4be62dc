// JpegDecoder.cpp: libjpeg behind an error manager that jumps back here instead of exiting.
#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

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
bool Decode(const unsigned char* data, unsigned long size, int scaleEighths, DecodedPicture* picture,
            ErrorManager* errors)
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
    picture->width = static_cast<int>(info.output_width);
    picture->height = static_cast<int>(info.output_height);
    picture->stride = (picture->width * 3 + 3) & ~3;
    picture->pixels.assign(static_cast<size_t>(picture->stride) * picture->height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture->pixels.data() + static_cast<size_t>(info.output_scanline) * picture->stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool DecodeJpeg(const void* data, size_t size, DecodedPicture& picture, std::string& error, int scaleEighths)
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
    if (Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), scaleEighths, &picture,
               &errors))
        return true;
    error = errors.message;
    picture = DecodedPicture();
    return false;
}
