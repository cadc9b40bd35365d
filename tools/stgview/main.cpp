// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// stgview: pictures of an archive's contents for looking at them.
//   stgview ARCHIVE OUT.png                     contact sheet of every sprite sheet and font
//   stgview --panorama SCROLL ARCHIVE OUT.png   the five layers at a scroll position, with figures
#include "graphics/Screenshot.h"
#include "tools/stgview/ContentViews.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kax;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: stgview ARCHIVE OUT.png\n       stgview --panorama SCROLL ARCHIVE OUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool panorama = false;
    unsigned long scroll = 0;
    int first = 1;
    if (argc == 5 && std::strcmp(argv[1], "--panorama") == 0) {
        char* end = nullptr;
        scroll = std::strtoul(argv[2], &end, 10);
        if (argv[2][0] == '\0' || *end != '\0' || scroll > 2560) {
            std::fprintf(stderr, "stgview: SCROLL must be a number from 0 to 2560\n");
            return 2;
        }
        panorama = true;
        first = 3;
    } else if (argc != 3) {
        return usage();
    }
    StorageArchive archive;
    if (!archive.open(argv[first])) {
        std::fprintf(stderr, "stgview: %s is not a readable archive\n", argv[first]);
        return 1;
    }
    const Result<std::unique_ptr<Surface>> picture =
        panorama ? drawPanorama(archive, uint32_t(scroll)) : drawContactSheet(archive);
    if (!picture) {
        std::fprintf(stderr, "stgview: %s\n", picture.reason().c_str());
        return 1;
    }
    if (!writeSurfacePng(**picture, argv[first + 1])) {
        std::fprintf(stderr, "stgview: cannot write %s\n", argv[first + 1]);
        return 1;
    }
    return 0;
}
