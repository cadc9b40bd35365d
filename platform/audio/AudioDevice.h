// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave output device as the sound output sees it: PCM buffers are queued in order, played, and
// handed back one by one through a completion notice. SdlAudioDevice is the real device; tests
// drive the sound output with devices of their own behind the same interface.

#include <cstdint>

namespace kax {

// One output buffer. The link belongs to the owner while the buffer is not queued (its free list)
// and to the device while it is.
struct AudioBuffer {
    uint8_t* data = nullptr;
    uint32_t length = 0; // bytes
    AudioBuffer* next = nullptr;
};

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
    // Called once for each buffer that has been played, on the device's own thread, or on the
    // thread that calls reset for the buffers it returns. It must not call the device.
    using DoneCallback = void (*)(void* context, AudioBuffer* buffer);

    virtual ~AudioDevice() = default;

    // Opens playback device deviceIndex (0 and up) or the default one (AudioDeviceDefault) and
    // starts it; buffers play as soon as they are written.
    virtual bool open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                      DoneCallback done, void* context) = 0;
    // Queues a buffer behind the ones already queued.
    virtual bool write(AudioBuffer* buffer) = 0;
    // Stops playing where it is; queued buffers stay queued.
    virtual bool pause() = 0;
    // Plays on after pause.
    virtual bool restart() = 0;
    // Drops what is queued: every queued buffer comes back through the notice before this returns.
    virtual void reset() = 0;
    // Stops and releases the device; buffers still queued are forgotten without a notice.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace kax
