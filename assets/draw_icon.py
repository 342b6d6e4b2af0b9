#!/usr/bin/env python3
"""Draws app_icon.ico beside this file: a K whose arms are a streak of light, on a rounded blue tile."""

import struct
import zlib
from pathlib import Path

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 5  # along each side of a pixel

# On a grid of 16 by 16, so that the stem is crisp at the smallest size.
TILE_RADIUS = 3.4
STEM = ((3, 3), (5.5, 3), (5.5, 13), (3, 13))
ARMS = ((10.2, 3), (13.4, 3), (9.5, 7.4), (13.9, 14), (6.2, 7.6))
TILE_COLORS = ((0x45, 0x82, 0xFA), (0x07, 0x1E, 0x62))
ARMS_COLORS = ((0xFF, 0xE0, 0x66), (0xFF, 0x95, 0x1F))


def inside(polygon, x, y):
    edges = zip(polygon, polygon[1:] + polygon[:1])
    return sum((ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay) for (ax, ay), (bx, by) in edges) % 2


def blend(colors, share):
    return tuple(first + (last - first) * share for first, last in zip(*colors))


def color_at(x, y):
    """None outside the tile."""
    beyond_x, beyond_y = (max(abs(along - 8) - (8 - TILE_RADIUS), 0) for along in (x, y))
    if beyond_x**2 + beyond_y**2 > TILE_RADIUS**2:
        return None
    if inside(STEM, x, y):
        return (0xFF, 0xFF, 0xFF)
    if inside(ARMS, x, y):
        return blend(ARMS_COLORS, (y - 3) / 11)
    return blend(TILE_COLORS, (x + 2 * y) / 48)


def pixel(column, row, size):
    offsets = [(index + 0.5) / SAMPLES for index in range(SAMPLES)]
    samples = (color_at((column + dx) * 16 / size, (row + dy) * 16 / size) for dx in offsets for dy in offsets)
    colors = [color for color in samples if color]
    red, green, blue = (round(sum(channel) / len(colors)) for channel in zip(*colors)) if colors else (0, 0, 0)
    return red, green, blue, round(255 * len(colors) / SAMPLES**2)


def as_png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows), len(rows), 8, 6, 0, 0, 0)
    lines = b"".join(b"\0" + b"".join(map(bytes, row)) for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(lines, 9)) + chunk(b"IEND", b"")


def as_bitmap(rows):
    size = len(rows)
    colors = b"".join(bytes((blue, green, red, alpha)) for row in reversed(rows) for red, green, blue, alpha in row)
    empty_mask = bytes((size + 31) // 32 * 4 * size)
    return struct.pack("<IiiHH24x", 40, size, 2 * size, 1, 32) + colors + empty_mask


def icon():
    directory, images = struct.pack("<HHH", 0, 1, len(SIZES)), b""
    for size in SIZES:
        rows = [[pixel(column, row, size) for column in range(size)] for row in range(size)]
        image = as_png(rows) if size == 256 else as_bitmap(rows)
        offset = 6 + 16 * len(SIZES) + len(images)
        directory += struct.pack("<BBxxHHII", size % 256, size % 256, 1, 32, len(image), offset)
        images += image
    return directory + images


if __name__ == "__main__":
    Path(__file__).with_name("app_icon.ico").write_bytes(icon())
