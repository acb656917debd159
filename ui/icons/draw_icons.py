#!/usr/bin/env python3
"""Draws the toolbar images of the main window as 16 x 16 PNG files.

Run it from any folder; it writes the PNG files beside itself. The images are
pixel drawings (one character a pixel, see PALETTE) or simple figures drawn
point by point; the grey outline images of the program commands are derived
from the coloured ones.
"""

import math
import pathlib
import struct
import zlib

SIZE = 16
CLEAR = (0, 0, 0, 0)

PALETTE = {
    ".": CLEAR,
    "k": (0, 0, 0, 255),
    "w": (255, 255, 255, 255),
    "r": (224, 0, 0, 255),
    "b": (0, 64, 200, 255),
    "B": (0, 32, 120, 255),
    "l": (170, 200, 255, 255),
    "G": (96, 96, 96, 255),
    "n": (176, 112, 48, 255),
    "N": (104, 56, 16, 255),
    "Y": (255, 208, 0, 255),
}


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def paint(image, rows):
    assert len(rows) == SIZE, rows
    for y, row in enumerate(rows):
        assert len(row) == SIZE, row
        for x, key in enumerate(row):
            if key != ".":
                image[y][x] = PALETTE[key]
    return image


def grid():
    image = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            if x in (0, 5, 10, 15) or y in (0, 5, 10, 15):
                image[y][x] = (176, 176, 176, 255)
    return image


def wave(image):
    """A red sine wave, two pixels thick, over the whole width."""
    def level(x):
        return round(7.5 - 4.5 * math.sin(2 * math.pi * (x - 1) / 14))

    for x in range(1, SIZE - 1):
        low, high = sorted((level(x), level(x + 1)))
        for y in range(low, high + 2):
            image[y][x] = PALETTE["r"]
    return image


def marker(image):
    """A blue vertical marker with a head at the top."""
    for y in range(2, SIZE):
        for x in (9, 10):
            image[y][x] = PALETTE["b"]
    for x in range(7, 13):
        image[1][x] = PALETTE["B"]
    for x in range(8, 12):
        image[2][x] = PALETTE["B"]
    return image


def disc():
    image = blank()
    centre, radius = 7.5, 7.6
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - centre, y - centre)
            if d <= radius - 1.2:
                image[y][x] = PALETTE["Y"]
            elif d <= radius:
                image[y][x] = (176, 128, 0, 255)
    return image


HAND = [
    "....kk....rrr...",
    "...kwwk..rrrrr..",
    "...kwwk..rrrrr..",
    "...kwwk..rrrrr..",
    "...kwwkkk.rrr...",
    "...kwwkwwkkk....",
    ".kkkwwkwwkwwkk..",
    "kwwkwwwwwwwwwwk.",
    "kwwkwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "....kwwwwwwwk...",
    "....kwwwwwwwk...",
    "....kkkkkkkkk...",
]

PAGE = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkwk...",
    "..kwGGGGwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwGGGGGGGwwk..",
    "..kwwwwwwwwwwk..",
    "..kwGGGGGGwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwGGGGGGGwwk..",
    "..kwwwwwwwwwwk..",
    "..kwGGGGGwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwGGGGGGGwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
]

# The left half of the open book; the right half is its mirror image.
BOOK_LEFT = [
    "........",
    "........",
    "........",
    ".BBB....",
    "BlllBBB.",
    "BlbbbllB",
    "BllllllB",
    "BlbbbblB",
    "BllllllB",
    "BlbbbllB",
    "BllllllB",
    "BlllBBBB",
    "BBBBbbbB",
    ".bbbbbbb",
    "........",
    "........",
]
BOOK = [half + half[::-1] for half in BOOK_LEFT]

DOOR = [
    "...kkkkkkkkkk...",
    "...kNNNNNNNNk...",
    "...kNnnnnnnNk...",
    "...kNnNNNNnNk...",
    "...kNnNnnNnNk...",
    "...kNnNnnNnNk...",
    "...kNnNNNNnNk...",
    "...kNnnnnnYNk...",
    "...kNnnnnnYNk...",
    "...kNnNNNNnNk...",
    "...kNnNnnNnNk...",
    "...kNnNnnNnNk...",
    "...kNnNNNNnNk...",
    "...kNnnnnnnNk...",
    "...kNNNNNNNNk...",
    "..kkkkkkkkkkkk..",
]

QUESTION = [
    "................",
    "................",
    "................",
    "......rrrr......",
    ".....rrrrrr.....",
    ".....rr..rr.....",
    ".........rr.....",
    "........rr......",
    ".......rr.......",
    ".......rr.......",
    "................",
    ".......rr.......",
    ".......rr.......",
    "................",
    "................",
    "................",
]


def outline(image):
    """The grey outline image of a disabled button: the dark strokes in grey,
    each with a white shadow one pixel down and to the right."""
    dark = [[p[3] > 0 and 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] < 160 for p in row]
            for row in image]
    result = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            if dark[y][x] and x + 1 < SIZE and y + 1 < SIZE:
                result[y + 1][x + 1] = (255, 255, 255, 255)
    for y in range(SIZE):
        for x in range(SIZE):
            if dark[y][x]:
                result[y][x] = (128, 128, 128, 255)
    return result


def write_png(path, image):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in image)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = pathlib.Path(__file__).resolve().parent
    images = {
        "run": wave(grid()),
        "step": marker(wave(grid())),
        "search": paint(blank(), HAND),
        "memory": paint(blank(), PAGE),
        "open": paint(blank(), BOOK),
        "exit": paint(blank(), DOOR),
        "about": paint(disc(), QUESTION),
    }
    for name, image in images.items():
        write_png(folder / f"{name}.png", image)
    for name in ("run", "step", "search", "memory"):
        write_png(folder / f"{name}_disabled.png", outline(images[name]))


if __name__ == "__main__":
    main()
