// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundOutput.h"

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/ThreadPriority.h"
#include "platform/system/Threads.h"

#include <algorithm>

namespace kax {

SoundOutput::SoundOutput() : SoundOutput(std::make_unique<SdlAudioDevice>()) {}

SoundOutput::SoundOutput(std::unique_ptr<AudioDevice> device)
    : mixer_(cpuHasSse2() ? &MixKernelsPacked : &MixKernelsPlain), device_(std::move(device)) {}

SoundOutput::~SoundOutput() {
    // The sources may be gone already: forget them unread, then stop the thread and the device.
    {
        std::lock_guard<std::mutex> hold(playingLock_);
        playing_ = nullptr;
        allSources_ = nullptr;
    }
    stopOutput();
}

bool SoundOutput::open(uint32_t groupCount, uint32_t sampleRate, bool stereo, int32_t deviceId) {
    close();
    groupShift_.assign(groupCount, 0);
    sampleRate_ = sampleRate;
    stereo_ = stereo;
    bufferBytes_ = soundBufferBytes(sampleRate, stereo);
    clock_ = 0;
    allSources_ = nullptr;
    playing_ = nullptr;
    pauseCount_ = 0;
    if (bufferBytes_ == 0) return false;

    bufferStorage_ = std::make_unique<uint8_t[]>(size_t(bufferBytes_) * SoundOutputBufferCount);
    freeList_ = nullptr;
    for (uint32_t i = 0; i < SoundOutputBufferCount; ++i) {
        headers_[i].data = bufferStorage_.get() + size_t(i) * bufferBytes_;
        headers_[i].length = bufferBytes_;
        headers_[i].next = freeList_;
        freeList_ = &headers_[i];
    }
    bufferSemaphore_.reset(SoundOutputBufferCount, SoundOutputBufferCount);

    if (!openDevice(deviceId)) return false;
    stopping_.store(false);
    if (PlatformHasThreads)
        thread_ = std::thread(&SoundOutput::outputThread, this);
    else
        while (mixNextBuffer()) {
        }
    return true;
}

bool SoundOutput::openDevice(int32_t deviceId) {
    const AudioFormat format{sampleRate_, stereo_ ? 2u : 1u};
    auto tryDevice = [&](int32_t id) {
        return device_->open(id, format, AudioConversion::Direct, &SoundOutput::onBufferDone, this) ||
               device_->open(id, format, AudioConversion::Converted, &SoundOutput::onBufferDone, this);
    };
    if (tryDevice(deviceId)) return true;
    return deviceId != AudioDeviceDefault && tryDevice(AudioDeviceDefault);
}

void SoundOutput::close() {
    stopAll();
    {
        std::lock_guard<std::mutex> hold(playingLock_);
        allSources_ = nullptr;
    }
    stopOutput();
}

void SoundOutput::stopOutput() {
    stopping_.store(true); // also when there is no thread: the buffers that come back stay free
    if (thread_.joinable()) {
        // The thread tests the flag after each wait; the release wakes it if it waits now. When
        // the count is at its maximum the release is refused, but then the wait ends at once.
        bufferSemaphore_.release();
        thread_.join();
    }
    if (device_->isOpen()) {
        device_->reset();
        device_->close();
    }
    {
        std::lock_guard<std::mutex> hold(freeListLock_);
        freeList_ = nullptr;
    }
    for (AudioBuffer& header : headers_) header = AudioBuffer{};
    bufferStorage_.reset();
}

void SoundOutput::onBufferDone(void* self, AudioBuffer* buffer) {
    auto* output = static_cast<SoundOutput*>(self);
    {
        std::lock_guard<std::mutex> hold(output->freeListLock_);
        buffer->next = output->freeList_;
        output->freeList_ = buffer;
    }
    output->bufferSemaphore_.release();
    // Without an output thread the device's notice (on the thread that runs everything) mixes the
    // buffer that just came back.
    if (!PlatformHasThreads && !output->stopping_.load()) output->mixNextBuffer();
}

void SoundOutput::outputThread() {
    raiseCurrentThreadPriority();
    for (;;) {
        bufferSemaphore_.wait();
        if (stopping_.load()) return;
        mixNextBuffer();
    }
}

bool SoundOutput::mixNextBuffer() {
    AudioBuffer* buffer;
    {
        std::lock_guard<std::mutex> hold(freeListLock_);
        buffer = freeList_;
        if (buffer != nullptr) freeList_ = buffer->next;
    }
    if (buffer == nullptr) return false;
    mixBuffer(*buffer);
    device_->write(buffer);
    return true;
}

void SoundOutput::stopAll() {
    std::lock_guard<std::mutex> hold(playingLock_);
    stopAllLocked();
}

void SoundOutput::stopAllLocked() {
    for (SoundSource* s = allSources_; s != nullptr; s = s->nextAll) {
        s->nextPlaying = nullptr;
        s->current = nullptr;
        s->startTime = 0;
    }
    // A source that plays without being on the list of all sources is stopped as well, so that no
    // source keeps a window while it is off the playing list.
    for (SoundSource* s = playing_; s != nullptr;) {
        SoundSource* next = s->nextPlaying;
        s->nextPlaying = nullptr;
        s->current = nullptr;
        s->startTime = 0;
        s = next;
    }
    playing_ = nullptr;
}

void SoundOutput::pause() {
    if (pauseCount_ == 0) device_->pause();
    ++pauseCount_;
}

void SoundOutput::resume() {
    if (pauseCount_ == 0) return;
    if (--pauseCount_ == 0) device_->restart();
}

void SoundOutput::setGroupShift(uint32_t group, uint32_t shift) {
    std::lock_guard<std::mutex> hold(playingLock_);
    if (group < groupShift_.size()) groupShift_[group] = std::min(shift, 15u);
}

uint32_t SoundOutput::groupShift(uint32_t group) const {
    std::lock_guard<std::mutex> hold(playingLock_);
    return group < groupShift_.size() ? groupShift_[group] : 0;
}

void SoundOutput::useMixer(MixerVariant variant) {
    std::lock_guard<std::mutex> hold(playingLock_);
    mixer_ = variant == MixerVariant::Packed ? &MixKernelsPacked : &MixKernelsPlain;
}

MixerVariant SoundOutput::mixer() const {
    std::lock_guard<std::mutex> hold(playingLock_);
    return mixer_ == &MixKernelsPacked ? MixerVariant::Packed : MixerVariant::Plain;
}

void SoundOutput::addSource(SoundSource& source) {
    std::lock_guard<std::mutex> hold(playingLock_);
    source.nextAll = allSources_;
    allSources_ = &source;
}

void SoundOutput::forgetSource(SoundSource& source) {
    std::lock_guard<std::mutex> hold(playingLock_);
    for (SoundSource** link = &playing_; *link != nullptr; link = &(*link)->nextPlaying) {
        if (*link == &source) {
            *link = source.nextPlaying;
            break;
        }
    }
    for (SoundSource** link = &allSources_; *link != nullptr; link = &(*link)->nextAll) {
        if (*link == &source) {
            *link = source.nextAll;
            break;
        }
    }
    source.nextPlaying = nullptr;
    source.nextAll = nullptr;
    source.current = nullptr;
}

void SoundOutput::mixBuffer(AudioBuffer& buffer) {
    uint8_t* const out = buffer.data;
    const uint32_t bytes = buffer.length & ~1u;
    std::lock_guard<std::mutex> hold(playingLock_);
    if (playing_ == nullptr) {
        mixer_->zero(out, bytes / 2);
        return;
    }
    bool first = true;
    for (SoundSource** link = &playing_; *link != nullptr; first = false) {
        SoundSource& source = **link;
        if (mixSource(source, out, bytes, first)) {
            link = &source.nextPlaying;
        } else {
            *link = source.nextPlaying;
            source.nextPlaying = nullptr;
            source.current = nullptr;
        }
    }
}

bool SoundOutput::mixSource(SoundSource& source, uint8_t* out, uint32_t bytes, bool first) {
    const uint32_t shift = source.group < groupShift_.size() ? groupShift_[source.group] : 0;
    const auto kernel = first ? mixer_->copy : mixer_->add;
    uint32_t p = 0;
    uint32_t emptyRefills = 0;
    while (p < bytes) {
        const uint32_t available =
            source.end > source.current ? static_cast<uint32_t>(source.end - source.current) : 0;
        const uint32_t needed = bytes - p;
        if (available >= needed) {
            kernel(out + p, source.current, needed / 2, shift);
            source.current += needed;
            return true;
        }
        // Windows hold whole samples; an odd last byte would be skipped.
        const uint32_t taken = available & ~1u;
        kernel(out + p, source.current, taken / 2, shift);
        p += taken;
        source.current += available;
        emptyRefills = taken > 0 ? 0 : emptyRefills + 1;
        if (emptyRefills > SoundOutputEmptyRefillLimit || !source.refill()) {
            if (first) mixer_->zero(out + p, (bytes - p) / 2);
            return false;
        }
    }
    return true;
}

} // namespace kax
