#!/usr/bin/env python3
"""Draws the installer's icon (a blue box with a yellow arrow going into it)
and writes res/install.ico: a 32x32 and a 16x16 image, 16 colours each.
With --large-only, the 32x32 image alone (res/stub.ico: the one-file
program, whose every byte counts, lets the system shrink it for its small
views). The output depends on nothing but this file, so it can be made
again."""
import struct, sys

# The standard 16-colour palette, as (blue, green, red, 0) quads.
PALETTE = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),
           (192,192,192),(128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),
           (255,0,255),(0,255,255),(255,255,255)]  # (r, g, b)
BLACK, DKBLUE, GREY, BLUE, YELLOW, WHITE, TRANSP = 0, 4, 8, 12, 11, 15, None

def draw(n):
    """Returns n rows (top first) of palette indexes or None for transparent."""
    s = n / 32.0
    img = [[TRANSP] * n for _ in range(n)]
    def rect(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y0 * s) + 1, int(y1 * s))):
            for x in range(int(x0 * s), max(int(x0 * s) + 1, int(x1 * s))):
                if 0 <= x < n and 0 <= y < n:
                    img[y][x] = c
    rect(3, 14, 29, 30, BLACK)          # box outline
    rect(4, 15, 28, 29, BLUE)           # box
    rect(4, 15, 28, 17, DKBLUE)         # box lid shadow
    rect(13, 2, 19, 14, BLACK)          # arrow shaft outline
    rect(14, 2, 18, 14, YELLOW)
    for i in range(7):                  # arrow head
        rect(9 + i, 12 + i, 23 - i, 13 + i, YELLOW)
    rect(6, 26, 26, 27, WHITE)          # highlight line on the box
    return img

def image(n):
    rows = draw(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor = bytearray()
    for row in reversed(rows):          # bottom-up
        line = bytearray()
        for x in range(0, n, 2):
            a = row[x] or 0
            b = row[x + 1] or 0
            line.append((a << 4) | b)
        while len(line) % 4:
            line.append(0)
        xor += line
    andm = bytearray()
    for row in reversed(rows):
        line = bytearray((n + 7) // 8)
        for x in range(n):
            if row[x] is None:
                line[x // 8] |= 0x80 >> (x % 8)
        while len(line) % 4:
            line.append(0)
        andm += line
    return header + pal + bytes(xor) + bytes(andm)

def main(path, large_only=False):
    images = [(32, image(32))] if large_only else [(32, image(32)), (16, image(16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(d for _, d in images)
    with open(path, 'wb') as f:
        f.write(out)

if __name__ == '__main__':
    args = sys.argv[1:]
    large_only = '--large-only' in args
    args = [a for a in args if a != '--large-only']
    main(args[0] if args else 'res/install.ico', large_only)
