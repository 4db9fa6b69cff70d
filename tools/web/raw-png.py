#!/usr/bin/env python3
"""Rewrites PNGs for the browser's first content pack so that decoding them is a copy.

    raw-png.py IN.png OUT.png [IN.png OUT.png ...]

The game decodes its pictures itself, in WebAssembly, and the browser runs that code unoptimised
while the page starts: the loading screen's pictures took most of its first frame there. The
copies written here are 8-bit RGBA (the layout the game's WebGL textures take as they are, no
conversion), every row unfiltered and the pixels stored without deflate compression, so that
decoding them is reading them. They are as large as their pixels in the pack; the web server's
gzip (tools/web/serve.mjs, as any server's) compresses them on the way. Only 8-bit RGB and RGBA
PNGs without interlacing are read (what rsvg-convert writes); anything else is copied as it is.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prior = bytearray(stride)
    at = 0
    for y in range(height):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, prior))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prior[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prior[i]
                c = prior[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = row
        prior = row
    return out


def rewrite(source, target):
    data = open(source, "rb").read()
    if not data.startswith(SIGNATURE):
        raise ValueError(source + ": not a PNG")
    parts = list(chunks(data))
    header = dict(parts).get(b"IHDR")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or colour not in (2, 6) or interlace:
        open(target, "wb").write(data)
        return
    bpp = 3 if colour == 2 else 4
    pixels = unfilter(zlib.decompress(b"".join(b for k, b in parts if k == b"IDAT")), width,
                      height, bpp)
    if bpp == 3:
        rgba = bytearray(width * height * 4)
        rgba[0::4] = pixels[0::3]
        rgba[1::4] = pixels[1::3]
        rgba[2::4] = pixels[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        pixels = rgba
    stride = width * 4
    rows = bytearray()
    for y in range(height):
        rows += b"\x00" + pixels[y * stride:(y + 1) * stride]
    out = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(rows), 0)) + chunk(b"IEND", b"")
    open(target, "wb").write(out)


def main(args):
    if not args or len(args) % 2:
        sys.stderr.write("usage: raw-png.py IN.png OUT.png [IN.png OUT.png ...]\n")
        return 2
    for source, target in zip(args[0::2], args[1::2]):
        try:
            rewrite(source, target)
        except (OSError, ValueError, zlib.error, struct.error) as e:
            sys.stderr.write("raw-png.py: %s: %s\n" % (source, e))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
