// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundTables.h"

namespace kax {

// Lists the effects and music tracks in the order of their indices, so moving a row changes which
// sound an index starts.
const std::array<EffectInfo, SoundEffectCount> SoundEffectTable = {{
    {"DasGuteAhh.mp3", 1},
    {"VantFire.mp3", 1},
    {"VantFireWall.mp3", 1},
    {"ZekReload.mp3", 1},
    {"ZekNo.mp3", 1},
    {"ZekFire.mp3", 1},
    {"ZekFireWall.mp3", 1},
    {"Uiii.mp3", 4},
    {"TimeOut.mp3", 1},
    {"TimeBonus.mp3", 1},
}};

// A true third field doubles the length: the first row counts 2 * 3237056 = 6474112 samples.
const std::array<MusicInfo, SoundMusicCount> SoundMusicTable = {{
    {"Intro.mp3", 3237056, true, 22050, 0},
    {"Outro.mp3", 2164220, true, 22050, 0},
    {"Amb1.mp3", 413122, false, 22050, 1},
    {"Amb2.mp3", 363554, false, 22050, 1},
    {"Amb3.mp3", 243328, false, 22050, 1},
}};

} // namespace kax
