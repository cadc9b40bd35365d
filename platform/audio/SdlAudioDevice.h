// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave output device on SDL2 audio: SDL's callback copies the queued buffers into its stream
// and hands each buffer back through the notice as soon as it has been copied.

#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kax {

class SdlAudioDevice final : public AudioDevice {
public:
    // The frames SDL asks for in one callback: about 12 ms. SDL's audio thread ends only after two
    // callbacks' worth of time (it lets the device drain) and closing waits for it, so short
    // callbacks keep closing well inside one of the output's buffers; those are queued whole
    // and handed out across callbacks.
    static uint16_t callbackFrames(uint32_t sampleRate);

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override { close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion, DoneCallback done,
              void* context) override;
    bool write(AudioBuffer* buffer) override;
    bool pause() override;
    bool restart() override;
    void reset() override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }

    // Why the last open or call failed: the SDL call and SDL's own text.
    const std::string& lastError() const { return lastError_; }
    // Callbacks since open that found too little queued to fill SDL's stream after the first write.
    uint32_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    static void sdlCallback(void* self, uint8_t* stream, int length);
    void fill(uint8_t* stream, uint32_t length);
    bool fail(const char* call);

    uint32_t device_ = 0; // SDL_AudioDeviceID; 0 when closed
    bool subsystemHeld_ = false;
    DoneCallback done_ = nullptr;
    void* context_ = nullptr;
    std::string lastError_;

    std::mutex queueLock_; // guards the queue, between the writer and SDL's audio thread
    AudioBuffer* queueHead_ = nullptr;
    AudioBuffer* queueTail_ = nullptr;
    uint32_t headOffset_ = 0; // bytes of the head buffer already copied
    bool written_ = false;    // a buffer has been written since open or reset
    std::atomic<uint32_t> underruns_{0};
};

// The names of the playback devices (UTF-8), in device index order; empty when SDL has no audio.
std::vector<std::string> playbackDeviceNames();

} // namespace kax
