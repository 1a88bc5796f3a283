#!/usr/bin/env python3
"""Writes .BMP files for the background window: the sample distribution's
background, test patterns whose every pixel can be predicted, and seed files
for the header-check fuzz target. The output depends on nothing but the
arguments, so every file can be made again.

  mkbitmap.py sample OUT.BMP          the sample's background (8 bits, 64 x 48)
  mkbitmap.py pattern OUT.BMP W H     24 bits, pixel (x, y) = pattern(x, y)
  mkbitmap.py seeds DIR               a few valid files of each common form
"""
import os, struct, sys


def pattern(x, y):
    """The colour (r, g, b) of a test pattern at (x, y), y from the top."""
    return ((x * 7 + 16) & 255, (y * 11 + 32) & 255, (x + y) * 5 & 255)


def bmp(width, height, bits, pixel, palette=(), header=40, top_down=False):
    """A whole file. pixel(x, y) gives a palette index (bits <= 8) or an
    (r, g, b) triple; y counts from the top whatever the row order."""
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            p = pixel(x, y)
            if bits <= 8:
                bit = x * bits
                row[bit // 8] |= p << (8 - bits - bit % 8)
            else:
                r, g, b = p
                at = x * bits // 8
                row[at:at + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    if not top_down:
        rows.reverse()
    table = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack('<IiiHHIIiiII', header, width, -height if top_down else height,
                       1, bits, 0, stride * height, 2835, 2835, len(palette), 0)
    info += bytes(header - 40)
    off = 14 + len(info) + len(table)
    pixels = b''.join(rows)
    return struct.pack('<2sIHHI', b'BM', off + len(pixels), 0, 0, off) + info + table + pixels


def sample():
    """Deep blue tiles with a lighter lozenge: calm behind the dialogs, and
    its tiling visible from the window's top-left corner."""
    palette = [(0, 0, 64 + 3 * i) for i in range(48)] + [(96 + 3 * i, 128 + 2 * i, 224)
                                                        for i in range(32)]
    def pixel(x, y):
        d = abs(x - 32) + abs(y - 24)
        if 18 <= d <= 21:
            return 48 + (x + y) % 32
        # Diagonal bands whose period divides the tile: no seam between tiles.
        t = (x * 3 + y * 4) % 192
        return min(t, 192 - t) * 47 // 96
    return bmp(64, 48, 8, pixel, palette)


def seeds():
    grey = lambda n: [(i * 255 // (n - 1),) * 3 for i in range(n)]
    yield 'rgb24.bmp', bmp(5, 3, 24, pattern)
    yield 'rgb32_topdown.bmp', bmp(4, 3, 32, pattern, top_down=True)
    yield 'v5_32.bmp', bmp(3, 2, 32, pattern, header=124)
    for bits in (1, 4, 8):
        n = 1 << bits
        yield 'pal%d.bmp' % bits, bmp(7, 3, bits, lambda x, y: (x + y) % n, grey(n))


def main(args):
    if args[:1] == ['sample'] and len(args) == 2:
        data = sample()
    elif args[:1] == ['pattern'] and len(args) == 4:
        data = bmp(int(args[2]), int(args[3]), 24, pattern)
    elif args[:1] == ['seeds'] and len(args) == 2:
        os.makedirs(args[1], exist_ok=True)
        for name, data in seeds():
            with open(os.path.join(args[1], name), 'wb') as f:
                f.write(data)
        return 0
    else:
        sys.stderr.write(__doc__)
        return 2
    with open(args[1], 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
