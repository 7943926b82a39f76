// pc_vga_image.cpp - writes the graphics page as a PPM picture.
#include "pc/pc_vga_image.h"

#include <cstdio>
#include <vector>

#include "pc/pc_terminal_map.h"
#include "pc/pc_video.h"

int pc_vga_write_ppm(const char* path, int width, int height)
{
    // Each line takes width / 8 bytes of a plane: 640x480 needs 80 * 480 = 38,400 bytes, which
    // fits in the 65,536.
    if (path == nullptr || width <= 0 || height <= 0 || width % 8 != 0 ||
        static_cast<long>(width / 8) * height > static_cast<long>(PC_PLANE_BYTES))
        return -1;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t byte = static_cast<size_t>(y) * (width / 8) + x / 8;
            // Bit 7 of a plane byte is the leftmost of its eight pixels.
            int bit = 7 - x % 8;
            int colour = 0;
            // Plane p gives bit p of the pixel's 4-bit colour index.
            for (int p = 0; p < 4; ++p) colour |= (pc_vga.planes[p][byte] >> bit & 1) << p;
            pc_ega_to_rgb8(pc_vga.palette[colour], &pixels[at], &pixels[at + 1], &pixels[at + 2]);
            at += 3;
        }
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return -1;
    bool ok = std::fprintf(f, "P6\n%d %d\n255\n", width, height) > 0 &&
              std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    // fclose runs even after a failed write, so the file is always closed before remove.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(path);
        return -1;
    }
    return 0;
}
