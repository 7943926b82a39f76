// pc_vga_image.h - pictures of the virtual VGA's graphics page, for people to
// look at (test output, debugging graphics-mode text).
#pragma once
#include <cstdint>

// Writes the first height scan lines of width pixels of the graphics page
// (A000:0000, width / 8 bytes a line) as a binary PPM (P6) file, each pixel's
// 4-bit colour shown through the palette registers. width must be a multiple
// of 8 and the picture must fit in the planes. Returns 0, or -1 when the sizes
// are out of range or the file cannot be written (a partial file is removed).
int pc_vga_write_ppm(const char* path, int width, int height);
