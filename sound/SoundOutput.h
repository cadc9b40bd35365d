// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's wave output: the device, a ring of four 50 ms blocks, the output thread that mixes
// every playing source into each block that is free, the list of sources, a millisecond clock for
// the start rules and one attenuation per source group.
//
// Threads. The main thread calls every operation except mixBuffer. The output thread mixes
// (mixBuffer; a test or benchmark may mix by hand while no output thread runs) and writes the
// blocks into the ring; the device's thread copies them out of it. Two locks exist, each inside the
// value it guards:
// - requests_: what the main thread asks for (starts, loop flags, stopAll, the attenuations) and
//   what it can see (whether a source plays, when it started). Held only for such a step, never
//   while anything is decoded or mixed, so a start waits for no mixing.
// - mixer_: what plays (the sources' windows, in mixing order) and the sources' own state behind
//   their windows (a decoder). The output thread holds it for a whole block, decoding included;
//   the main thread takes it only to add or forget a source and to choose the mixer's loops.
// The order is mixer_ before requests_. The ring takes no lock. Where the platform has no threads (the
// browser) there is no output thread: the device's pull, on the one thread there is, mixes the free
// blocks before it takes its bytes.

#include "platform/audio/AudioDevice.h"
#include "sound/Guarded.h"
#include "sound/MixKernels.h"
#include "sound/SampleRing.h"
#include "sound/SoundSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace kax {

class MusicChannel;

// Bytes of one 50 ms output block, rounded up to whole 32-bit words.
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

    // Closes, then opens deviceId (or AudioDeviceDefault) at 16 bits, first without and then with
    // format conversion, falling back to the default device; starts the output thread. Every group
    // starts unattenuated. Fails when no device opens, with the last device's reason.
    Result<> open(uint32_t groupCount, uint32_t sampleRate, bool stereo, int32_t deviceId);
    // Stops every source, forgets the source list, stops the output thread and closes the device.
    void close();
    bool isOpen() const { return device_->isOpen(); }

    // Silences everything: each known source stops, with start time 0.
    void stopAll();
    // Nested: the device pauses on the first pause and plays on at the last resume.
    void pause();
    void resume();
    uint32_t pauseCount() const { return pauseCount_; }
    // The game time of the start rules; wraps modulo 2^32.
    void advanceClock(uint32_t milliseconds) { clock_ += milliseconds; }
    uint32_t clock() const { return clock_; }

    // After open. Attenuation of a group as a right shift (each step halves the amplitude), at most
    // 15; group 0's is 15 - volume.
    void setGroupShift(uint32_t group, uint32_t shift);
    uint32_t groupShift(uint32_t group) const;
    // Which mixer loops run (the constructor picks by the processor).
    void useMixer(MixerVariant variant);
    MixerVariant mixer() const;

    // Lists a prepared source, which then can start; it must stay alive until close or
    // forgetSource.
    void addSource(SoundSource& source);
    // Stops a source and takes it off the list (before it is destroyed).
    void forgetSource(SoundSource& source);

    // Starts one of voiceCount voices: an idle one, else the oldest playing one that is at least
    // minAge ms old, from its start. False when none qualifies. The mixer takes the start for the
    // next block.
    bool playEffect(SoundSource* voices, uint32_t voiceCount, bool loop, uint32_t minAge);
    // Starts a music channel from its first frame, unless it plays and is younger than minAge ms
    // (then only its loop flag changes and the result is false).
    bool startChannel(MusicChannel& channel, bool loop, uint32_t minAge);
    // Whether a listed source plays: started, and neither ended nor stopped since; and the clock
    // when it last started.
    bool playing(const SoundSource& source) const;
    uint32_t startTime(const SoundSource& source) const;

    // Output thread. Mixes the playing sources into out, newest source first.
    void mixBuffer(std::span<uint8_t> out);

    uint32_t sampleRate() const { return sampleRate_; }
    bool stereo() const { return stereo_; }
    uint32_t bufferBytes() const { return bufferBytes_; }
    // Bytes mixed since open, and the device's pulls since then that found fewer mixed bytes than
    // they asked for (after the first block was mixed).
    uint64_t mixedBytes() const { return ring_.written(); }
    uint32_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    static constexpr uint32_t NoSource = 0xFFFFFFFF;

    // A listed source as the main thread sees it.
    struct Control {
        const SoundSource* source = nullptr; // null once forgotten
        bool playing = false;
        bool restart = false; // started since the mixer last took the requests
        bool pending = false; // on the list of requests
        bool loop = false;
        uint32_t startTime = 0;
    };
    struct Requests {
        std::vector<Control> sources;  // by source number
        std::vector<uint32_t> pending; // source numbers with a start or a new loop flag, in order
        bool stopAll = false;
        std::vector<uint32_t> groupShift;
    };
    // A request as the mixer takes it.
    struct Taken {
        uint32_t id;
        bool restart;
        bool loop;
    };
    struct Playing {
        SoundSource* source;
        uint32_t id;
        SoundWindow window;
        bool loop;
    };
    struct Mixer {
        const MixKernels* kernels = nullptr;
        std::vector<SoundSource*> sources; // by source number; null once forgotten
        std::vector<Playing> playing;      // newest first
        std::vector<uint32_t> groupShift;
        // Room for one block's requests and ends, kept so that mixing allocates nothing.
        std::vector<Taken> taken;
        std::vector<uint32_t> ended;
    };

    static void onPull(void* self, uint8_t* out, uint32_t bytes);
    Result<> openDevice(int32_t deviceId);
    void outputThread();
    // Mixes into every free block of the ring, without waiting (where there is no output thread).
    void mixFreeBlocks();
    // Stops the output thread and closes the device.
    void stopOutput();
    // The number of a listed source, or NoSource.
    static uint32_t find(const Requests& requests, const SoundSource& source);
    void start(Requests& requests, uint32_t id, bool loop);
    // Puts a source on the list of requests.
    void request(Requests& requests, uint32_t id);
    void takeRequests(Mixer& mixer);
    void reportEnded(Mixer& mixer);
    // Mixes one source from the block's start; false when the source has ended.
    static bool mixSource(Mixer& mixer, Playing& playing, uint8_t* out, uint32_t bytes, bool first);

    std::unique_ptr<AudioDevice> device_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    SampleRing ring_;
    std::atomic<uint32_t> underruns_{0};
    Guarded<Requests> requests_;
    // Set with the requests' lock held whenever they change, so that the mixer takes the lock only
    // for a block that has something to take.
    std::atomic<bool> requested_{false};
    Guarded<Mixer> mixer_;
    // The main thread's own.
    uint32_t bufferBytes_ = 0;
    uint32_t sampleRate_ = 0;
    bool stereo_ = false;
    uint32_t pauseCount_ = 0;
    uint32_t clock_ = 0;
};

} // namespace kax
