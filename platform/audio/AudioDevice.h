// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave output device as the sound output sees it: once open and not paused, it asks for the
// next bytes of PCM whenever it needs them, on its own thread. SdlAudioDevice is the real device;
// tests drive the sound output with devices of their own behind the same interface.

#include "platform/system/Result.h"

#include <cstdint>

namespace kax {

// Signed 16-bit little-endian samples; two channels are interleaved left, right.
struct AudioFormat {
    uint32_t sampleRate = 22050;
    uint32_t channels = 2;
};

// Direct: the device must take the format as it is; Converted: the system may convert for it.
enum class AudioConversion { Direct, Converted };

// A device index that names the system's default playback device.
constexpr int32_t AudioDeviceDefault = -1;

class AudioDevice {
public:
    // Fills all bytes of out with the next PCM. Called on the device's own thread, one call at a
    // time; it must be quick, wait for nothing and not call the device.
    using PullCallback = void (*)(void* context, uint8_t* out, uint32_t bytes);

    virtual ~AudioDevice() = default;

    // Opens playback device deviceIndex (0 and up) or the default one (AudioDeviceDefault) and
    // starts pulling; the reason when it fails is the system's (for SDL the call and SDL's text).
    virtual Result<> open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                          PullCallback pull, void* context) = 0;
    // Stops pulling; returns once no pull runs any more.
    virtual bool pause() = 0;
    // Pulls again after pause.
    virtual bool restart() = 0;
    // Stops and releases the device; no pull runs after it returns.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace kax
