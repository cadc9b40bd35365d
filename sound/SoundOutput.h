// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's wave output: the device, four 50 ms buffers, the output thread that mixes every
// playing source into each buffer the device hands back, the list of sources, a millisecond clock
// for the start rules and one attenuation per source group.
//
// Threads: every operation is for the main thread, except mixBuffer (the output thread, or a
// test or benchmark driving the mixer while the output is closed). The device's notice runs on
// the device's thread. Shared between them are only the playing list with the sources' windows
// (the playing lock) and the free buffers (the free-list lock); no code path holds both. Where the
// platform has no threads (the browser) there is no output thread: the device's notice, on the
// one thread there is, mixes the next buffer.

#include "platform/audio/AudioDevice.h"
#include "sound/MixKernels.h"
#include "sound/Semaphore.h"
#include "sound/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kax {

class MusicChannel;

// Bytes of one 50 ms output buffer, rounded up to whole 32-bit words.
constexpr uint32_t soundBufferBytes(uint32_t sampleRate, bool stereo) {
    return (2 * (stereo ? 2 : 1) * (sampleRate / 20) + 3) & ~3u;
}

constexpr uint32_t SoundOutputBufferCount = 4;
// Refills in a row that give no samples after which the mixer stops a source: a looping source
// whose data yields nothing would otherwise hold the output thread for ever.
constexpr uint32_t SoundOutputEmptyRefillLimit = 16;

enum class MixerVariant { Plain, Packed };

class SoundOutput {
public:
    // On SDL's audio; the packed mixer when the processor has SSE2.
    SoundOutput();
    // On the given device (tests).
    explicit SoundOutput(std::unique_ptr<AudioDevice> device);
    // Stops the thread and the device without touching the sources; close first while they live.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Main thread. Closes, then opens deviceId (or AudioDeviceDefault) at 16 bits, first without
    // and then with format conversion, falling back to the default device; starts the output
    // thread. Every group starts unattenuated. False when no device opens.
    bool open(uint32_t groupCount, uint32_t sampleRate, bool stereo, int32_t deviceId);
    // Main thread. Stops every source, forgets the source list, stops the output thread, hands
    // back and frees the buffers and closes the device.
    void close();
    bool isOpen() const { return device_->isOpen(); }

    // Main thread. Silences everything: each known source becomes idle with startTime 0.
    void stopAll();
    // Main thread. Nested: the device pauses on the first pause and plays on at the last resume.
    void pause();
    void resume();
    uint32_t pauseCount() const { return pauseCount_; }
    // Main thread. The game time of the start rules; wraps modulo 2^32.
    void advanceClock(uint32_t milliseconds) { clock_ += milliseconds; }
    uint32_t clock() const { return clock_; }

    // Main thread, after open. Attenuation of a group as a right shift (each step halves the
    // amplitude), at most 15; group 0's is 15 - volume.
    void setGroupShift(uint32_t group, uint32_t shift);
    uint32_t groupShift(uint32_t group) const;
    // Main thread: which mixer loops run (the constructor picks by the processor).
    void useMixer(MixerVariant variant);
    MixerVariant mixer() const;

    // Main thread. Adds a prepared source to the list that stopAll and close reset; the source
    // must stay alive until close or forgetSource.
    void addSource(SoundSource& source);
    // Main thread. Stops a source and takes it off both lists (before it is destroyed).
    void forgetSource(SoundSource& source);

    // Main thread. Starts one of voiceCount voices: an idle one, else the oldest playing one that
    // is at least minAge ms old, from its start. False when none qualifies.
    bool playEffect(SoundSource* voices, uint32_t voiceCount, bool loop, uint32_t minAge);
    // Main thread. Starts a music channel from its first frame, unless it plays and is younger than
    // minAge ms (then only its loop flag changes and the result is false).
    bool startChannel(MusicChannel& channel, bool loop, uint32_t minAge);
    // Main thread. Restarts the channel's count of played bytes.
    void clearPlayedBytes(MusicChannel& channel);

    // Output thread. Mixes the playing sources into buffer (length bytes), newest source first.
    void mixBuffer(AudioBuffer& buffer);

    uint32_t sampleRate() const { return sampleRate_; }
    bool stereo() const { return stereo_; }
    uint32_t bufferBytes() const { return bufferBytes_; }

private:
    static void onBufferDone(void* self, AudioBuffer* buffer);
    bool openDevice(int32_t deviceId);
    void outputThread();
    // Takes a free buffer, mixes it and queues it; false when none is free.
    bool mixNextBuffer();
    // Mixes one source from the buffer's start; false when the source has ended.
    bool mixSource(SoundSource& source, uint8_t* out, uint32_t bytes, bool first);
    void stopAllLocked();
    // Stops the output thread, hands back and frees the buffers and closes the device.
    void stopOutput();

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    AudioBuffer headers_[SoundOutputBufferCount];
    std::unique_ptr<uint8_t[]> bufferStorage_;
    AudioBuffer* freeList_ = nullptr;
    Semaphore bufferSemaphore_;
    std::mutex freeListLock_;
    const MixKernels* mixer_;
    uint32_t bufferBytes_ = 0;
    std::unique_ptr<AudioDevice> device_;
    uint32_t sampleRate_ = 0;
    bool stereo_ = false;
    SoundSource* playing_ = nullptr;
    mutable std::mutex playingLock_;
    std::vector<uint32_t> groupShift_;
    uint32_t pauseCount_ = 0;
    uint32_t clock_ = 0;
    SoundSource* allSources_ = nullptr;
};

} // namespace kax
