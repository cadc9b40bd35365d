// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stgview/PanoramaFigures.h"

namespace kax {

namespace {
constexpr uint8_t Objects = 4;
constexpr uint8_t Letters = 5;
} // namespace

const PanoramaFigure panoramaFigures[] = {
    // walker 1 on the far hills: the long path and the tops of the loops
    {1, 0, Objects, 8, 120, 210},
    {1, 0, Objects, 9, 434, 224},
    {1, 0, Objects, 10, 823, 228},
    {1, 0, Objects, 11, 1187, 228},
    {1, 0, Objects, 9, 1440, 252},
    {1, 0, Objects, 8, 1727, 218},
    {1, 0, Objects, 10, 2115, 183},
    {1, 0, Objects, 11, 2300, 244},
    {1, 0, Objects, 8, 198, 145},
    {1, 0, Objects, 9, 655, 73},
    {1, 0, Objects, 10, 1059, 77},
    {1, 0, Objects, 11, 1570, 69},
    {1, 0, Objects, 8, 2052, 39},
    // walker 2: the bridge, under its arches, the meadow, the hill and the knoll
    {2, 0, Objects, 0, 150, 93},
    {2, 0, Objects, 2, 330, 91},
    {2, 0, Objects, 1, 238, 266},
    {2, 0, Objects, 3, 756, 340},
    {2, 0, Objects, 0, 979, 325},
    {2, 0, Objects, 1, 1409, 322},
    {2, 0, Objects, 2, 1562, 340},
    {2, 0, Objects, 3, 1980, 328},
    {2, 0, Objects, 0, 2328, 320},
    {2, 0, Objects, 1, 2595, 323},
    {2, 0, Objects, 2, 3041, 320},
    {2, 0, Objects, 3, 1802, 86},
    {2, 0, Objects, 0, 2905, 219},
    // the penalty characters at their places
    {2, 0, Objects, 16, 1280, 324},
    {2, 1, Objects, 23, 681, 425},
    {2, 1, Objects, 27, 2197, 392},
    // walker 3 on the lane, and landed letters
    {3, 1, Objects, 33, 260, 420},
    {3, 1, Objects, 35, 980, 420},
    {3, 1, Objects, 34, 1560, 420},
    {3, 1, Objects, 36, 2050, 420},
    {3, 1, Objects, 33, 2700, 420},
    {3, 1, Letters, 1, 420, 0},
    {3, 1, Letters, 22, 1380, 0},
    {3, 1, Letters, 13, 2420, 0},
};

const size_t panoramaFigureCount = sizeof(panoramaFigures) / sizeof(panoramaFigures[0]);

} // namespace kax
