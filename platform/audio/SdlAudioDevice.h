// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave output device on SDL2 audio: SDL's callback is the device's pull.

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

class SdlAudioDevice final : public AudioDevice {
public:
    // The frames SDL asks for in one callback: a power of two near 12 ms (256 at 22050 Hz). A sound
    // server keeps about one callback's worth queued, so shorter callbacks run dry on a busy
    // machine (at 3 ms PulseAudio ran out dozens of times a minute) and wake the server and SDL's
    // thread hundreds of times a second. Longer ones make the end slower: closing the device waits
    // for SDL's audio thread, which lets the device drain for two callbacks' time (24 ms here).
    static uint16_t callbackFrames(uint32_t sampleRate);

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override { close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Result<> open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                  PullCallback pull, void* context) override;
    bool pause() override;
    bool restart() override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }

private:
    static void sdlCallback(void* self, uint8_t* stream, int length);
    Result<> openDevice(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                        PullCallback pull, void* context);

    uint32_t device_ = 0; // SDL_AudioDeviceID; 0 when closed
    bool subsystemHeld_ = false;
    PullCallback pull_ = nullptr;
    void* context_ = nullptr;
};

// The names of the playback devices (UTF-8), in device index order; empty when SDL has no audio.
std::vector<std::string> playbackDeviceNames();

} // namespace kax
