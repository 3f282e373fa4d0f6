#!/usr/bin/env python3
"""Writes the reference PNG files of the media tests with Python's zlib, independently of libpng.

Run from this folder; the output is committed, so the tests never need Python."""
import struct
import zlib


def chunk(kind, data, crc=None):
    body = kind + data
    if crc is None:
        crc = zlib.crc32(body) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)


def png(width, height, bit_depth, color_type, rows, extra=b"", idat=None, ihdr_crc=None):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0)
    if idat is None:
        idat = zlib.compress(b"".join(b"\x00" + r for r in rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr, ihdr_crc) + extra + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# RGBA, 3 x 2: red, green, blue / white half transparent, black, (10, 20, 30, 0).
rgba = [bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255]),
        bytes([255, 255, 255, 128, 0, 0, 0, 255, 10, 20, 30, 0])]
write("Rgba8_3x2.png", png(3, 2, 8, 6, rgba))
# RGB without alpha, 2 x 2.
write("Rgb8_2x2.png", png(2, 2, 8, 2, [bytes([1, 2, 3, 4, 5, 6]), bytes([7, 8, 9, 250, 251, 252])]))
# Gray, 4 x 1.
write("Gray8_4x1.png", png(4, 1, 8, 0, [bytes([0, 64, 128, 255])]))
# Palette with transparency, 2 x 1: entry 0 is opaque orange, entry 1 transparent blue.
plte = chunk(b"PLTE", bytes([255, 128, 0, 0, 0, 255]))
trns = chunk(b"tRNS", bytes([255, 0]))
write("Palette_2x1.png", png(2, 1, 8, 3, [bytes([0, 1])], extra=plte + trns))
# 16 bits per channel RGBA, 2 x 1: opaque white, transparent black.
write("Rgba16_2x1.png", png(2, 1, 16, 6, [bytes([255] * 8 + [0] * 8)]))
# Size limits of the crest: 512 x 512 is the largest accepted there, 513 x 1 is refused.
write("Rgba8_512x512.png", png(512, 512, 8, 6, [bytes([40, 80, 120, 255] * 512)] * 512))
write("Rgba8_513x1.png", png(513, 1, 8, 6, [bytes([1, 2, 3, 4] * 513)]))
# The engine's own limit: 16385 pixels wide is refused before any pixel is read.
write("Gray8_16385x1.png", png(16385, 1, 8, 0, [bytes(16385)]))

# Broken files.
good = png(3, 2, 8, 6, rgba)
write("Truncated.png", good[: len(good) - 30])
write("BadHeaderCrc.png", png(3, 2, 8, 6, rgba, ihdr_crc=0x12345678))
write("ShortPixelData.png", png(3, 2, 8, 6, rgba[:1]))
write("BadDeflate.png", png(3, 2, 8, 6, rgba, idat=b"\x78\x9c\xff\xff\xff\xff\xff\xff"))
write("HugeDimensions.png", png(100000, 100000, 8, 6, [], idat=zlib.compress(b"")))
write("ZeroWidth.png", png(0, 2, 8, 6, [], idat=zlib.compress(b"")))
write("JpegNamedPng.png", bytes([0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10]) + b"JFIF\x00" + bytes(32))
