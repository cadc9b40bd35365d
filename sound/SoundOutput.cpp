// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundOutput.h"

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/ThreadPriority.h"
#include "platform/system/CpuFeatures.h"
#include "platform/system/Threads.h"

#include <algorithm>
#include <cstring>

namespace kax {

// Carries PCM from the playing sources to the device: mixBuffer fills a free ring block, commit
// hands it over, and onPull copies it out when the device asks. Starts, stops and attenuations
// wait in requests_ until takeRequests collects them at the head of a block; reportEnded sends
// back which sources have run out. Sources are known by their index, which is the same in both
// guarded lists. Sources must be added after open, because open begins by closing and so empties
// those lists.
SoundOutput::SoundOutput() : SoundOutput(std::make_unique<SdlAudioDevice>()) {}

SoundOutput::SoundOutput(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    mixer_.lock()->kernels = cpuHas(CpuFeature::Sse2) ? &MixKernelsPacked : &MixKernelsPlain;
}

SoundOutput::~SoundOutput() {
    stopOutput();
}

Result<> SoundOutput::open(uint32_t groupCount, uint32_t sampleRate, bool stereo, int32_t deviceId) {
    // Joins an earlier output thread and closes the device first, so the plain fields below change
    // while nothing mixes.
    close();
    requests_.lock()->groupShift.assign(groupCount, 0);
    mixer_.lock()->groupShift.assign(groupCount, 0);
    sampleRate_ = sampleRate;
    stereo_ = stereo;
    // At 11025 Hz mono, 11025 / 20 gives 551 samples or 1102 bytes, rounded up to 1104.
    bufferBytes_ = soundBufferBytes(sampleRate, stereo);
    clock_ = 0;
    pauseCount_ = 0;
    underruns_.store(0);
    // A rate below 20 Hz has no whole sample in a block, and (0 + 3) & ~3 is 0.
    if (bufferBytes_ == 0) return Failure{"no output format"};
    // The ring gets its size before the device opens, since onPull reads from it.
    ring_.reset(bufferBytes_, SoundOutputBufferCount);
    Result<> opened = openDevice(deviceId);
    if (!opened) return opened;
    // An earlier stopOutput leaves the flag set, which would tell the new thread to stop.
    stopping_.store(false);
    if (PlatformHasThreads)
        thread_ = std::thread(&SoundOutput::outputThread, this);
    else
        mixFreeBlocks();
    return {};
}

// Makes up to four attempts for a chosen device and two for the default one; opened holds the
// latest failure for the caller.
Result<> SoundOutput::openDevice(int32_t deviceId) {
    const AudioFormat format{sampleRate_, stereo_ ? 2u : 1u};
    Result<> opened;
    for (int32_t id : {deviceId, AudioDeviceDefault}) {
        for (AudioConversion conversion : {AudioConversion::Direct, AudioConversion::Converted}) {
            opened = device_->open(id, format, conversion, &SoundOutput::onPull, this);
            if (opened) return opened;
        }
        if (id == AudioDeviceDefault) break; // the default was asked for: no fallback
    }
    return opened;
}

void SoundOutput::close() {
    stopAll();
    // Runs before the locks are taken: the output thread needs mixer_ to finish its block, so
    // joining it with that lock held could wait for ever.
    stopOutput();
    auto mixer = mixer_.lock();
    auto requests = requests_.lock();
    mixer->sources.clear();
    mixer->playing.clear();
    requests->sources.clear();
    requests->pending.clear();
    requests->stopAll = false;
}

void SoundOutput::stopOutput() {
    if (thread_.joinable()) {
        stopping_.store(true);
        // The thread may be asleep waiting for room in a full ring; the flag is set before the
        // wake so that it finds a reason to leave.
        ring_.wake();
        thread_.join();
    }
    // The device goes before the ring, because its pulls read the ring.
    if (device_->isOpen()) device_->close();
    ring_.reset(0, 0);
}

void SoundOutput::onPull(void* self, uint8_t* out, uint32_t bytes) {
    auto* output = static_cast<SoundOutput*>(self);
    // Without an output thread the pull, on the one thread there is, mixes what it takes.
    if (!PlatformHasThreads) output->mixFreeBlocks();
    const uint32_t copied = output->ring_.read({out, bytes});
    if (copied == bytes) return;
    // The device gets its full count in any case: if it asks for 4096 bytes and the ring gives
    // 1024, the other 3072 become silence.
    std::memset(out + copied, 0, bytes - copied);
    if (output->ring_.written() > 0) output->underruns_.fetch_add(1, std::memory_order_relaxed);
}

void SoundOutput::outputThread() {
    raiseCurrentThreadPriority();
    while (ring_.waitForRoom(stopping_)) {
        mixBuffer(ring_.freeBlock());
        ring_.commit();
    }
}

void SoundOutput::mixFreeBlocks() {
    while (ring_.hasRoom()) {
        mixBuffer(ring_.freeBlock());
        ring_.commit();
    }
}

void SoundOutput::pause() {
    if (pauseCount_ == 0) device_->pause();
    ++pauseCount_;
}

void SoundOutput::resume() {
    // An extra resume is ignored; decrementing 0 would wrap to 4294967295, and the next pause
    // would not reach the device.
    if (pauseCount_ == 0) return;
    if (--pauseCount_ == 0) device_->restart();
}

// An unknown group is ignored. groupShift returns the new value at once, while the mixer's copy
// changes at its next block.
void SoundOutput::setGroupShift(uint32_t group, uint32_t shift) {
    auto requests = requests_.lock();
    if (group < requests->groupShift.size()) requests->groupShift[group] = std::min(shift, 15u);
    requested_.store(true, std::memory_order_release);
}

uint32_t SoundOutput::groupShift(uint32_t group) const {
    auto requests = requests_.lock();
    return group < requests->groupShift.size() ? requests->groupShift[group] : 0;
}

// Waits for the block being mixed, so the loops change between blocks and not within one.
void SoundOutput::useMixer(MixerVariant variant) {
    mixer_.lock()->kernels = variant == MixerVariant::Packed ? &MixKernelsPacked : &MixKernelsPlain;
}

MixerVariant SoundOutput::mixer() const {
    return mixer_.lock()->kernels == &MixKernelsPacked ? MixerVariant::Packed : MixerVariant::Plain;
}

void SoundOutput::addSource(SoundSource& source) {
    auto mixer = mixer_.lock();
    auto requests = requests_.lock();
    if (find(*requests, source) != NoSource) return;
    mixer->sources.push_back(&source);
    requests->sources.push_back({.source = &source});
    const size_t count = mixer->sources.size();
    // A source appears at most once in each of these lists, so room for one entry per source keeps
    // the mixer from allocating.
    mixer->playing.reserve(count);
    mixer->taken.reserve(count);
    mixer->ended.reserve(count);
    requests->pending.reserve(count);
}

void SoundOutput::forgetSource(SoundSource& source) {
    auto mixer = mixer_.lock(); // no block is being mixed now
    auto requests = requests_.lock();
    const uint32_t id = find(*requests, source);
    if (id == NoSource) return;
    std::erase_if(mixer->playing, [&](const Playing& p) { return p.id == id; });
    // The slot stays, emptied, because numbers are indices: erasing number 1 of 0, 1, 2 would make
    // source 2 answer to 1.
    mixer->sources[id] = nullptr;
    std::erase(requests->pending, id);
    requests->sources[id] = Control{};
}

uint32_t SoundOutput::find(const Requests& requests, const SoundSource& source) {
    const auto at = std::find_if(requests.sources.begin(), requests.sources.end(),
                                 [&](const Control& c) { return c.source == &source; });
    return at == requests.sources.end() ? NoSource : static_cast<uint32_t>(at - requests.sources.begin());
}

void SoundOutput::mixBuffer(std::span<uint8_t> out) {
    const auto bytes = static_cast<uint32_t>(out.size()) & ~1u;
    auto mixer = mixer_.lock();
    takeRequests(*mixer);
    mixer->ended.clear();
    // The first source overwrites the block's old contents and later ones add to it, so no
    // clearing pass is needed. If nothing plays, first is still true after the loop and the block
    // is zeroed.
    bool first = true;
    for (auto at = mixer->playing.begin(); at != mixer->playing.end(); first = false) {
        if (mixSource(*mixer, *at, out.data(), bytes, first)) {
            ++at;
        } else {
            mixer->ended.push_back(at->id);
            at = mixer->playing.erase(at);
        }
    }
    if (first) mixer->kernels->zero(out.data(), bytes / 2);
    reportEnded(*mixer);
}

void SoundOutput::takeRequests(Mixer& mixer) {
    // The flag is cleared before the requests are read: one made in between sets it again and is
    // at worst looked for twice, whereas clearing it afterwards could lose one.
    if (!requested_.exchange(false, std::memory_order_acq_rel)) return;
    {
        auto requests = requests_.lock();
        // stopAll also empties the pending list, so what is pending here was asked for later: an
        // effect started right after stopAll survives it.
        if (requests->stopAll) mixer.playing.clear();
        requests->stopAll = false;
        mixer.groupShift = requests->groupShift;
        mixer.taken.clear();
        for (uint32_t id : requests->pending) {
            Control& control = requests->sources[id];
            mixer.taken.push_back({id, control.restart, control.loop});
            control.restart = control.pending = false;
        }
        requests->pending.clear();
    }
    // The sources' restarts run here, outside the requests' lock.
    for (const Taken& request : mixer.taken) {
        auto at = std::find_if(mixer.playing.begin(), mixer.playing.end(),
                               [&](const Playing& p) { return p.id == request.id; });
        if (at == mixer.playing.end()) {
            // A new loop flag alone does not revive a source that has already ended.
            if (!request.restart) continue;
            // A new start goes first; a restarted source keeps its place.
            at = mixer.playing.insert(mixer.playing.begin(),
                                      Playing{mixer.sources[request.id], request.id, {}, false});
        }
        at->loop = request.loop;
        if (request.restart) at->source->restart(at->window);
    }
}

// Ends are reported once the block is mixed, so playing can turn false before the last samples are
// heard.
void SoundOutput::reportEnded(Mixer& mixer) {
    if (mixer.ended.empty()) return;
    auto requests = requests_.lock();
    for (uint32_t id : mixer.ended) {
        Control& control = requests->sources[id];
        if (!control.restart) control.playing = false; // unless it has been started again meanwhile
    }
}

// With 1000 bytes left in the window and a block of 4408, the 1000 are mixed first; if refill then
// shows 4608, 3408 of them complete the block and 1200 wait for the next one.
bool SoundOutput::mixSource(Mixer& mixer, Playing& playing, uint8_t* out, uint32_t bytes, bool first) {
    SoundWindow& window = playing.window;
    const uint32_t group = playing.source->group();
    const uint32_t shift = group < mixer.groupShift.size() ? mixer.groupShift[group] : 0;
    const auto kernel = first ? mixer.kernels->copy : mixer.kernels->add;
    uint32_t p = 0;
    uint32_t emptyRefills = 0;
    while (p < bytes) {
        const uint32_t available = window.left();
        const uint32_t needed = bytes - p;
        // A window that ends exactly with the block is refilled only in the next one, so a source
        // with nothing more is dropped a block later.
        if (available >= needed) {
            kernel(out + p, window.current, needed / 2, shift);
            window.current += needed;
            return true;
        }
        // Windows hold whole samples; an odd last byte would be skipped.
        const uint32_t taken = available & ~1u;
        kernel(out + p, window.current, taken / 2, shift);
        p += taken;
        window.current += available;
        // Samples reset the count. The empty window a stream shows at its restart counts as one
        // pass; the seventeenth empty pass in a row ends the source.
        emptyRefills = taken > 0 ? 0 : emptyRefills + 1;
        if (emptyRefills > SoundOutputEmptyRefillLimit || !playing.source->refill(window, playing.loop)) {
            // Only the first source owes the rest of the block silence; behind a later one the
            // earlier mix already stands.
            if (first) mixer.kernels->zero(out + p, (bytes - p) / 2);
            return false;
        }
    }
    return true;
}

} // namespace kax
