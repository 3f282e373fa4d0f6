#!/usr/bin/env python3
"""CompareImages.py PAINTED GOLDEN: exit 0 when two 8-bit RGB(A) PNG images are alike (a mean
channel difference under 1 and at most one pixel in 200 off by more than 24), else 1 with the
figures. Only the standard library: the window test needs nothing more than python3."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG image")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour, 0)
            if depth != 8 or not channels or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA images without interlacing")
        elif kind == b"IDAT":
            idat += body
    raw, stride, bpp = zlib.decompress(idat), width * channels, channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return width, height, channels, rows


def main():
    painted, golden = read_png(sys.argv[1]), read_png(sys.argv[2])
    if painted[:2] != golden[:2]:
        print(f"size {painted[0]}x{painted[1]} against {golden[0]}x{golden[1]}")
        return 1
    width, height = painted[:2]
    total, far = 0, 0
    for y in range(height):
        a_row, b_row, a_ch, b_ch = painted[3][y], golden[3][y], painted[2], golden[2]
        for x in range(width):
            d = max(abs(a_row[x * a_ch + k] - b_row[x * b_ch + k]) for k in range(3))
            total += d
            far += d > 24
    mean = total / (width * height)
    if mean >= 1.0 or far > width * height // 200:
        print(f"mean difference {mean:.3f}, {far} pixels far off")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
