"""Reads pixels of an X display, quickly enough to time a paint."""

import ctypes
from ctypes import POINTER, c_char_p, c_int, c_uint, c_uint32, c_ulong, c_void_p

Z_PIXMAP = 2


class Image(ctypes.Structure):
    """How an XImage begins."""

    _fields_ = [(name, c_int) for name in ("width", "height", "xoffset", "format")] + [("data", POINTER(c_uint32))]


x11 = ctypes.CDLL("libX11.so.6")
for function, result, parameters in [
    (x11.XOpenDisplay, c_void_p, [c_char_p]),
    (x11.XCloseDisplay, c_int, [c_void_p]),
    (x11.XDefaultRootWindow, c_ulong, [c_void_p]),
    (x11.XDisplayWidth, c_int, [c_void_p, c_int]),
    (x11.XDisplayHeight, c_int, [c_void_p, c_int]),
    (x11.XGetImage, POINTER(Image), [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_ulong, c_int]),
    (x11.XDestroyImage, c_int, [POINTER(Image)]),
]:
    function.restype, function.argtypes = result, parameters


class Screen:
    def __init__(self, name):
        self.display = x11.XOpenDisplay(name.encode())
        if not self.display:
            raise OSError(f"cannot open the display {name}")

    def close(self):
        x11.XCloseDisplay(self.display)

    def pixels(self, left, top, right, bottom):
        """The rectangle's colours, row by row, as 0xRRGGBB."""
        width, height = right - left, bottom - top
        root = x11.XDefaultRootWindow(self.display)
        image = x11.XGetImage(self.display, root, left, top, width, height, 0xFFFFFF, Z_PIXMAP)
        if not image:
            raise OSError(f"cannot read the screen at {left}, {top}, {right}, {bottom}")
        try:
            return [color & 0xFFFFFF for color in image.contents.data[: width * height]]
        finally:
            x11.XDestroyImage(image)

    def middle_column(self):
        """Its colours from top to bottom, as 0xRRGGBB."""
        middle, height = x11.XDisplayWidth(self.display, 0) // 2, x11.XDisplayHeight(self.display, 0)
        root = x11.XDefaultRootWindow(self.display)
        image = x11.XGetImage(self.display, root, middle, 0, 1, height, 0xFFFFFF, Z_PIXMAP)
        colors = image.contents.data[:height]
        x11.XDestroyImage(image)
        return colors
