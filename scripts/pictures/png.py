"""Tiny PNG painter for the game's generated pictures (stdlib only).

    from png import Canvas
    c = Canvas(64, 64, (0, 0, 0, 0))
    c.rect(8, 8, 48, 48, (200, 40, 40, 255))
    c.circle(32, 32, 12, (255, 255, 255, 255))
    c.save("content/pictures/icon_example.png")
"""
import math
import struct
import zlib


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def _blend(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            dst = self.px[y * self.width + x]
            a = color[3] / 255.0
            for i in range(3):
                dst[i] = int(color[i] * a + dst[i] * (1 - a))
            dst[3] = max(dst[3], color[3])

    def rect(self, x, y, w, h, color):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self._blend(xx, yy, color)

    def frame(self, x, y, w, h, thickness, color):
        self.rect(x, y, w, thickness, color)
        self.rect(x, y + h - thickness, w, thickness, color)
        self.rect(x, y, thickness, h, color)
        self.rect(x + w - thickness, y, thickness, h, color)

    def circle(self, cx, cy, r, color, ring=None):
        """Filled disc, or a ring of the given thickness."""
        for yy in range(int(cy - r - 1), int(cy + r + 2)):
            for xx in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(xx + 0.5 - cx, yy + 0.5 - cy)
                if d <= r and (ring is None or d >= r - ring):
                    self._blend(xx, yy, color)

    def gradient(self, top, bottom):
        for yy in range(self.height):
            t = yy / max(1, self.height - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
            for xx in range(self.width):
                self.px[yy * self.width + xx] = list(c)

    def line(self, x0, y0, x1, y1, thickness, color):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, color)

    def save(self, path):
        raw = bytearray()
        for yy in range(self.height):
            raw.append(0)
            for xx in range(self.width):
                raw.extend(bytes(self.px[yy * self.width + xx]))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                    chunk(b"IEND", b""))
