#!/usr/bin/env python3
"""Writes the application icon into an icon theme folder: DEST/scalable/apps/NAME.svg and
DEST/SIZExSIZE/apps/NAME.png for the usual sizes. One drawing serves both, a rounded tile
with a block of particles coloured from blue to red, as the program colours a quantity.
Usage: make_icons.py DEST [NAME]"""
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
TILE = (16, 16, 240, 240, 44)  # x0, y0, x1, y1, corner radius, in a 256-unit square
BACKGROUND = (0x1d, 0x35, 0x57)
SPECTRUM = ((0x2c, 0x5b, 0xe8), (0x1f, 0xb8, 0xd6), (0x3c, 0xc4, 0x5a), (0xf2, 0xd0, 0x2b), (0xe8, 0x45, 0x2c))


def particles():
    """Centre, radius and colour of each particle: a 4x4 block, coloured by its diagonal."""
    out = []
    for row in range(4):
        for col in range(4):
            step = (col + (3 - row)) / 6.0 * (len(SPECTRUM) - 1)
            low = int(step)
            high = min(low + 1, len(SPECTRUM) - 1)
            t = step - low
            colour = tuple(round(a + (b - a) * t) for a, b in zip(SPECTRUM[low], SPECTRUM[high]))
            out.append((64 + col * 42.7, 64 + row * 42.7, 17, colour))
    return out


def svg():
    x0, y0, x1, y1, r = TILE
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
             '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#%02x%02x%02x"/>'
             % ((x0, y0, x1 - x0, y1 - y0, r) + BACKGROUND)]
    for cx, cy, radius, colour in particles():
        parts.append('<circle cx="%.1f" cy="%.1f" r="%g" fill="#%02x%02x%02x"/>' % ((cx, cy, radius) + colour))
    parts.append('</svg>')
    return '\n'.join(parts) + '\n'


def in_tile(x, y):
    x0, y0, x1, y1, r = TILE
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    dx = max(x0 + r - x, 0, x - (x1 - r))
    dy = max(y0 + r - y, 0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


def paint(canvas, size, bbox, inside, colour):
    """Composites `colour` over the canvas where `inside` holds, 4x4 samples a pixel."""
    scale = 256.0 / size
    px0, py0, px1, py1 = (max(0, int(v / scale) - 1) if i < 2 else min(size, int(v / scale) + 2)
                          for i, v in enumerate(bbox))
    offsets = [(i + 0.5) / 4 for i in range(4)]
    for py in range(py0, py1):
        for px in range(px0, px1):
            hits = sum(inside((px + ox) * scale, (py + oy) * scale) for ox in offsets for oy in offsets)
            if not hits:
                continue
            a = hits / 16.0
            i = (py * size + px) * 4
            dst = canvas[i:i + 4]
            out_a = a + dst[3] * (1 - a)
            for c in range(3):
                canvas[i + c] = (colour[c] * a + dst[c] * dst[3] * (1 - a)) / out_a if out_a else 0
            canvas[i + 3] = out_a


def png(size):
    canvas = [0.0] * (size * size * 4)
    paint(canvas, size, TILE[:4], in_tile, BACKGROUND)
    for cx, cy, radius, colour in particles():
        paint(canvas, size, (cx - radius, cy - radius, cx + radius, cy + radius),
              lambda x, y, cx=cx, cy=cy, r=radius: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            i = (y * size + x) * 4
            rows += bytes((round(canvas[i]), round(canvas[i + 1]), round(canvas[i + 2]), round(canvas[i + 3] * 255)))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    dest = sys.argv[1]
    name = sys.argv[2] if len(sys.argv) == 3 else 'org.corvanta.Corvanta'
    os.makedirs(os.path.join(dest, 'scalable', 'apps'), exist_ok=True)
    with open(os.path.join(dest, 'scalable', 'apps', name + '.svg'), 'w') as f:
        f.write(svg())
    for size in SIZES:
        folder = os.path.join(dest, '%dx%d' % (size, size), 'apps')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + '.png'), 'wb') as f:
            f.write(png(size))


if __name__ == '__main__':
    main()
