#!/usr/bin/python3
"""Generates pc/pc_rom_font_8xN.cpp: the code page 437 ROM fonts of the
virtual VGA, taken from the PSF console fonts of Debian's console-setup-linux.

Usage: gen_rom_font.py CONSOLEFONTS_DIR OUT_DIR
CONSOLEFONTS_DIR holds Uni2-VGA8/14/16.psf.gz (package console-setup-linux,
/usr/share/consolefonts; `apt-get download console-setup-linux` and
`dpkg-deb -x` give it without installing). Each glyph of code page 437 is
looked up by its Unicode code point through the font's Unicode table.
"""
import gzip
import os
import sys

# Code page 437 glyphs of the control range 00h-1Fh and of 7Fh.
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

# Where a font lacks a code point, a close stand-in that it may have.
SUBSTITUTES = {0x25BA: [0x25B6, 0x25B8], 0x25C4: [0x25C0, 0x25C2]}


def cp437_code_point(n):
    if n < 0x20:
        return LOW[n]
    if n == 0x7F:
        return 0x2302
    return ord(bytes([n]).decode('cp437'))


def read_psf(path):
    data = gzip.open(path).read()
    if data[:2] == b'\x36\x04':           # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        table = data[4 + count * height:]
        uni = {}
        if mode & 2:
            pos = 0
            for g in range(count):
                while pos + 1 < len(table):
                    cp = table[pos] | table[pos + 1] << 8
                    pos += 2
                    if cp == 0xFFFF:
                        break
                    if cp != 0xFFFE:
                        uni.setdefault(cp, g)
        return height, glyphs, uni
    if data[:4] == b'\x72\xb5\x4a\x86':   # PSF2
        hsize = int.from_bytes(data[8:12], 'little')
        flags = int.from_bytes(data[12:16], 'little')
        count = int.from_bytes(data[16:20], 'little')
        size = int.from_bytes(data[20:24], 'little')
        height = int.from_bytes(data[24:28], 'little')
        width = int.from_bytes(data[28:32], 'little')
        if width != 8 or size != height:
            return 0, [], {}   # wider than 8 pixels: of no use here
        glyphs = [data[hsize + i * size:hsize + (i + 1) * size] for i in range(count)]
        uni = {}
        if flags & 1:
            text = data[hsize + count * size:]
            g = 0
            pos = 0
            while g < count and pos < len(text):
                end = text.index(b'\xff', pos)
                entry = text[pos:end]
                single = entry.split(b'\xfe')[0]
                for ch in single.decode('utf-8', 'replace'):
                    uni.setdefault(ord(ch), g)
                pos = end + 1
                g += 1
        return height, glyphs, uni
    sys.exit(f'{path}: not a PSF font')


def font_rank(name):
    for rank, prefix in enumerate(('Uni2-VGA', 'FullGreek-VGA', 'Uni1-VGA', 'Lat15-VGA')):
        if name.startswith(prefix):
            return (rank, name)
    return (10 if '-VGA' in name else 20, name)


def load_fonts(src, h):
    """The fonts of height h, best first (Terminus and Goha left out: other licences)."""
    fonts = []
    for name in sorted(os.listdir(src), key=font_rank):
        if not name.endswith('.psf.gz') or 'Terminus' in name or 'Goha' in name:
            continue
        height, glyphs, uni = read_psf(os.path.join(src, name))
        if height == h:
            fonts.append((name, glyphs, uni))
    return fonts


def lookup(fonts, n):
    cp = cp437_code_point(n)
    for c in [cp] + SUBSTITUTES.get(cp, []):
        for name, glyphs, uni in fonts:
            if c in uni:
                return name, glyphs[uni[c]]
    return None, None


def main():
    src, out = sys.argv[1], sys.argv[2]
    fonts16 = load_fonts(src, 16)
    for h in (8, 14, 16):
        fonts = load_fonts(src, h)
        table, used = [], {}
        for n in range(256):
            if n == 0:
                table.append(bytes(h))
                continue
            name, g = lookup(fonts, n)
            if g is None and h == 8:
                # No 8-line font draws it: halve the 16-line glyph (OR of row pairs).
                name, g16 = lookup(fonts16, n)
                if g16 is not None:
                    g = bytes(g16[2 * i] | g16[2 * i + 1] for i in range(8))
                    name = name + ' (halved)'
            if g is None:
                sys.exit(f'code page 437 glyph {n:02X}h (U+{cp437_code_point(n):04X}) is missing')
            table.append(g)
            used.setdefault(name, []).append(n)
        lines = [f'// pc_rom_font_8x{h}.cpp - the 8x{h} ROM font of the virtual VGA: 256 glyphs',
                 '// of code page 437, 8 pixels wide (bit 7 = left pixel), one byte per scan line.',
                 '//',
                 '// Generated by pc/tools/gen_rom_font.py from the PSF console fonts of the Debian',
                 '// package console-setup-linux 1.221 (Debian 12). console-setup states that its',
                 '// console fonts are in the public domain; the VGA shapes come from u_vga16,',
                 '// Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov (MIT/X11-style licence),',
                 '// the Fixed shapes from the public-domain X fixed fonts. Do not edit by hand.',
                 '// Glyphs taken from each font:']
        for name, codes in used.items():
            lines.append(f'//   {name}: {len(codes)}')
        lines += ['#include <cstdint>', '',
                  f'extern const uint8_t pc_rom_font_8x{h}[256 * {h}];',
                  f'const uint8_t pc_rom_font_8x{h}[256 * {h}] = {{']
        for n, g in enumerate(table):
            lines.append('    ' + ', '.join(f'0x{b:02X}' for b in g) + f',  // {n:02X}')
        lines.append('};')
        with open(os.path.join(out, f'pc_rom_font_8x{h}.cpp'), 'w') as f:
            f.write('\n'.join(lines) + '\n')


main()
