"""Wraps a 24-bit BMP into a one-image .ico, keeping 24 bits per pixel (ImageMagick writes
icons with an alpha channel). The icon image is the BMP's DIB with its height doubled and an
all-opaque AND mask appended."""
import struct
import sys

bmp = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", bmp, 10)[0]
header_size, width, height = struct.unpack_from("<IiI", bmp, 14)
bits = struct.unpack_from("<H", bmp, 28)[0]
assert bits == 24, "expected a 24-bit BMP"
dib_header = bytearray(bmp[14:14 + 40])
struct.pack_into("<I", dib_header, 0, 40)  # a plain BITMAPINFOHEADER, whatever the BMP had
struct.pack_into("<i", dib_header, 8, height * 2)
struct.pack_into("<I", dib_header, 20, 0)  # image size: may be zero for BI_RGB
pixels = bmp[offset:offset + ((width * 3 + 3) & ~3) * height]
mask = bytes(((width + 31) // 32) * 4 * height)
image = bytes(dib_header) + pixels + mask
icon = struct.pack("<HHH", 0, 1, 1)
icon += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 24, len(image), 6 + 16)
open(sys.argv[2], "wb").write(icon + image)
