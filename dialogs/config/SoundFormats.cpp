// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/SoundFormats.h"

namespace kax {

const SoundFormat SoundFormats[SoundFormatCount] = {
    {0x4, false, 11025},  // 11.025 kHz, mono, 16 bit
    {0x8, true, 11025},   // 11.025 kHz, stereo, 16 bit
    {0x40, false, 22050}, // 22.05 kHz, mono, 16 bit
    {0x80, true, 22050},  // 22.05 kHz, stereo, 16 bit
};

} // namespace kax
