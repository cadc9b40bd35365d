// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output formats the Sound page offers, in the order of the list, with the capability flag a
// device reports for each, and what the page shows and stores of a device.

#include <cstdint>
#include <string>

namespace kax {

struct SoundFormat {
    uint32_t capability; // the device's flag for this format
    bool stereo;
    uint32_t rate; // Hz
};

constexpr uint32_t SoundFormatCount = 4;
extern const SoundFormat SoundFormats[SoundFormatCount];

// Every flag: what a device offers when it cannot tell its formats.
constexpr uint32_t SoundFormatsAll = 0x4 | 0x8 | 0x40 | 0x80;

// A format's entry in the list: channels flag x 65536 + rate.
constexpr uint32_t soundFormatItem(bool stereo, uint32_t rate) {
    return (stereo ? 1u : 0u) << 16 | rate;
}

// One output device of the list.
struct SoundDeviceEntry {
    std::string name; // UTF-8
    int32_t index;    // the device index, or SoundDeviceDefault for the system's default device
    uint32_t formats; // capability flags of SoundFormats
};

} // namespace kax
