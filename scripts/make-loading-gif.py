#!/usr/bin/env python3
"""Draws the busy animation (a ring of twelve dots whose bright dot turns) as an animated GIF
into resources/pictures/drawn/Loading.gif. Run again after changing it; the GIF is kept in git."""
import importlib.util
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures", "drawn", "Loading.gif")
# The GIF writer of the call window's pictures.
_spec = importlib.util.spec_from_file_location(
    "call_images", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-call-images.py"))
CALL_IMAGES = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(CALL_IMAGES)
SIZE = 32
DOTS = 12
SS = 4  # supersampling per axis
# Palette: 0 the clear ground, then shades from the ring's pale grey to the theme's blue.
SHADES = 16
BACK = (255, 255, 255)
PALE = (205, 212, 219)
BLUE = (61, 174, 233)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def frame(step):
    pixels = bytearray(SIZE * SIZE)
    for py in range(SIZE):
        for px in range(SIZE):
            best = 0.0
            shade = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS - SIZE / 2
                    y = py + (sy + 0.5) / SS - SIZE / 2
                    for d in range(DOTS):
                        a = 2 * math.pi * d / DOTS - math.pi / 2
                        cx, cy = 11 * math.cos(a), 11 * math.sin(a)
                        if (x - cx) ** 2 + (y - cy) ** 2 <= 2.6 ** 2:
                            age = (step - d) % DOTS
                            shade += max(0.0, 1 - age / (DOTS * 0.6))
                            best += 1
                            break
            cover = best / (SS * SS)
            if cover < 0.25:
                continue
            t = shade / best
            pixels[py * SIZE + px] = 1 + min(SHADES - 1, round(t * (SHADES - 1)))
    return bytes(pixels)


def main():
    palette = [BACK] + [mix(PALE, BLUE, i / (SHADES - 1)) for i in range(SHADES)]
    frames = [(0, 0, SIZE, SIZE, frame(step)) for step in range(DOTS)]
    CALL_IMAGES.gif(OUT, SIZE, SIZE, frames, palette, 8)


if __name__ == "__main__":
    main()
