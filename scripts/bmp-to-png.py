"""Converts a 24-bit bottom-up BMP into a PNG with the standard library only.

    bmp-to-png.py IN.bmp OUT.png
"""
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", data, 10)[0]
width, height = struct.unpack_from("<ii", data, 18)
bits = struct.unpack_from("<H", data, 28)[0]
if bits != 24:
    sys.exit("only 24-bit BMP files")
row = (width * 3 + 3) // 4 * 4
raw = bytearray()
for y in range(abs(height)):
    source = height - 1 - y if height > 0 else y
    line = data[offset + source * row: offset + source * row + width * 3]
    raw.append(0)
    for x in range(width):
        b, g, r = line[3 * x: 3 * x + 3]
        raw += bytes((r, g, b))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
png += chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
