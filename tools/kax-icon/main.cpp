// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-icon SIZE OUT.png: the game's icon at one size (resources/icon/ProgramIcon.h), for the
// desktop's icon theme.

#include "resources/icon/ProgramIcon.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "usage: kax-icon SIZE OUT.png   (SIZE from 8 to 1024)\n");
        return 2;
    }
    const std::vector<uint8_t> pixels = kax::drawProgramIcon(size);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "kax-icon: cannot write %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
