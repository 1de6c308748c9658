#!/usr/bin/env python3
"""Draws the call window's button pictures (plain shapes, no outside artwork) into
host/resources/Images/VideoIntercom/ (listed in resources/pictures/pictures.map). Run again after changing a shape; the PNGs are kept in git."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host", "resources", "Images", "VideoIntercom")
SS = 4  # supersampling per axis


def png(path, w, h, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def draw(name, w, h, shapes):
    """shapes: list of (inside(x, y) -> bool, rgba), later ones over earlier ones; x, y in 0..1."""
    pixels = [0] * (w * h * 4)
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / w
                    y = (py + (sy + 0.5) / SS) / h
                    col = (0, 0, 0, 0)
                    for inside, rgba in shapes:
                        if inside(x, y):
                            col = rgba
                    a = col[3] / 255.0
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            i = (py * w + px) * 4
            if alpha > 0:
                pixels[i:i + 4] = [int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(alpha * 255)]
    png(os.path.join(OUT, name), w, h, pixels)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r, aspect=1.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r / aspect - x, 0, x - (x1 - r / aspect)) * aspect
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def poly(points):
    def inside(x, y):
        c = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def both(*fs):
    return lambda x, y: all(f(x, y) for f in fs)


WHITE = (255, 255, 255, 255)
GREEN = (46, 170, 92, 255)
GREEN_HI = (66, 200, 115, 255)
RED = (214, 58, 52, 255)
RED_HI = (240, 84, 76, 255)
GREY = (60, 66, 76, 220)
GREY_HI = (88, 96, 110, 235)
BLUE = (40, 120, 200, 230)
BLUE_HI = (60, 145, 230, 240)


def handset(tilt_down):
    # A telephone handset across the middle, turned down for hanging up.
    if tilt_down:
        return [(rounded(0.22, 0.44, 0.78, 0.58, 0.06), WHITE), (rect(0.22, 0.50, 0.34, 0.66), WHITE),
                (rect(0.66, 0.50, 0.78, 0.66), WHITE)]
    return [(poly([(0.28, 0.22), (0.40, 0.22), (0.44, 0.36), (0.36, 0.42), (0.50, 0.62), (0.58, 0.56),
                   (0.74, 0.62), (0.74, 0.76), (0.62, 0.80), (0.30, 0.52), (0.24, 0.32)]), WHITE)]


def padlock(open_, full=False):
    body = (rounded(0.30, 0.46, 0.70, 0.76, 0.05), WHITE)
    shackle = (both(ring(0.50, 0.42 if not open_ else 0.36, 0.10, 0.15), rect(0, 0, 1, 0.46 if not open_ else 0.40)),
               WHITE)
    legs = [(rect(0.35, 0.40, 0.40, 0.48), WHITE)]
    legs.append((rect(0.60, 0.40 if not open_ else 0.22, 0.65, 0.48 if not open_ else 0.30), WHITE)) if open_ else \
        legs.append((rect(0.60, 0.40, 0.65, 0.48), WHITE))
    shapes = [shackle, body] + legs
    if full:
        shapes.append((rect(0.47, 0.55, 0.53, 0.68), GREY))
    return shapes


def button(name, bg, bg_hi, shapes, side):
    draw(name, side, side, [(circle(0.5, 0.5, 0.48), bg)] + shapes)
    draw(name.replace(".png", "_sel.png"), side, side, [(circle(0.5, 0.5, 0.48), bg_hi)] + shapes)


def gif(path, w, h, frames, palette, delay_cs):
    """An endlessly looping GIF. frames: (x, y, fw, fh, palette indices) each drawn over the last
    (index 0 transparent); written with literal LZW codes only, so small frames keep it small."""
    def lzw(indices):
        # 9-bit codes: a clear code before every 254 literals keeps the table from growing.
        codes, bits, nbits = [], 0, 0
        out = bytearray()
        for i, v in enumerate(indices):
            if i % 254 == 0:
                codes.append(256)
            codes.append(v)
        codes.append(257)
        for c in codes:
            bits |= c << nbits
            nbits += 9
            while nbits >= 8:
                out.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8
        if nbits:
            out.append(bits & 0xFF)
        blocks = bytearray([8])
        for i in range(0, len(out), 255):
            part = out[i:i + 255]
            blocks += bytes([len(part)]) + part
        return bytes(blocks + b"\0")

    table = bytearray()
    for r, g, b in palette + [(0, 0, 0)] * (256 - len(palette)):
        table += bytes((r, g, b))
    data = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0) + bytes(table)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for x, y, fw, fh, pixels in frames:
        # Kept in place (disposal 1), index 0 transparent.
        data += b"\x21\xF9\x04\x05" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", x, y, fw, fh, 0) + lzw(pixels)
    with open(path, "wb") as f:
        f.write(data + b"\x3B")


def connecting_gif(path, side, count):
    # Dots around the caller's picture, one bright dot going round.
    palette = [(255, 255, 255), (190, 200, 214), (46, 170, 92)]
    radius = 0.045
    centres = [(0.5 + 0.43 * math.sin(2 * math.pi * k / count), 0.5 - 0.43 * math.cos(2 * math.pi * k / count))
               for k in range(count)]

    def region(x0, y0, x1, y1, bright):
        pixels = []
        for py in range(y0, y1):
            for px in range(x0, x1):
                x, y = (px + 0.5) / side, (py + 0.5) / side
                v = 0
                for k, (cx, cy) in enumerate(centres):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2:
                        v = 2 if k == bright else 1
                pixels.append(v)
        return (x0, y0, x1 - x0, y1 - y0, pixels)

    frames = [region(0, 0, side, side, 0)]
    for f in range(1, count + 1):
        # Only the two dots that change: the last bright one and the next.
        pts = [centres[(f - 1) % count], centres[f % count]]
        x0 = max(0, int((min(p[0] for p in pts) - radius) * side) - 1)
        y0 = max(0, int((min(p[1] for p in pts) - radius) * side) - 1)
        x1 = min(side, int((max(p[0] for p in pts) + radius) * side) + 2)
        y1 = min(side, int((max(p[1] for p in pts) + radius) * side) + 2)
        frames.append(region(x0, y0, x1, y1, f % count))
    gif(path, side, side, frames, palette, 10)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, col, hi in (("answer_bg.png", GREEN, GREEN_HI), ("hangup_bg.png", RED, RED_HI)):
        draw(name, 120, 30, [(rounded(0.0, 0.0, 1.0, 1.0, 0.45, 4.0), col)])
        draw(name.replace(".png", "_sel.png"), 120, 30, [(rounded(0.0, 0.0, 1.0, 1.0, 0.45, 4.0), hi)])
    button("hang-up.png", RED, RED_HI, handset(True), 48)
    speaker = [(poly([(0.26, 0.40), (0.38, 0.40), (0.52, 0.28), (0.52, 0.72), (0.38, 0.60), (0.26, 0.60)]), WHITE),
               (both(ring(0.52, 0.50, 0.12, 0.16), rect(0.58, 0, 1, 1)), WHITE),
               (both(ring(0.52, 0.50, 0.20, 0.24), rect(0.62, 0, 1, 1)), WHITE)]
    button("volume.png", GREY, GREY_HI, speaker, 48)
    mic = [(rounded(0.42, 0.22, 0.58, 0.56, 0.08), WHITE),
           (both(ring(0.50, 0.46, 0.15, 0.19), rect(0, 0.46, 1, 1)), WHITE),
           (rect(0.48, 0.64, 0.52, 0.74), WHITE), (rect(0.40, 0.72, 0.60, 0.76), WHITE)]
    button("microphone.png", GREY, GREY_HI, mic, 48)
    button("lock.png", BLUE, BLUE_HI, padlock(True), 36)
    button("Acslock.png", GREEN, GREEN_HI, padlock(True, True), 36)
    button("deblocking.png", GREY, GREY_HI, padlock(False), 36)
    button("remainOpenLock.png", BLUE, BLUE_HI, padlock(True) + [(ring(0.5, 0.5, 0.40, 0.44), WHITE)], 36)
    button("remainLock.png", GREY, GREY_HI, padlock(False) + [(ring(0.5, 0.5, 0.40, 0.44), WHITE)], 36)
    head = [(circle(0.5, 0.5, 0.34), (214, 222, 232, 255)), (circle(0.5, 0.43, 0.12), (140, 152, 170, 255)),
            (both(circle(0.5, 0.75, 0.21), circle(0.5, 0.5, 0.34)), (140, 152, 170, 255))]
    draw("head-portrait.png", 196, 196, head)
    connecting_gif(os.path.join(OUT, "conneting.gif"), 196, 12)


if __name__ == "__main__":
    main()
