// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace kax {

namespace {

// Holds SDL's audio subsystem for the duration of a scope.
class AudioSubsystem {
public:
    AudioSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~AudioSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

} // namespace

uint16_t SdlAudioDevice::callbackFrames(uint32_t sampleRate) {
    uint32_t frames = 64;
    while (frames * 2 <= sampleRate / 80) frames *= 2;
    return uint16_t(frames);
}

bool SdlAudioDevice::fail(const char* call) {
    lastError_ = std::string(call) + " failed: " + SDL_GetError();
    return false;
}

bool SdlAudioDevice::open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                          DoneCallback done, void* context) {
    close();
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 1000 ||
        format.sampleRate > 192000) {
        lastError_ = "unsupported format";
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // The browser mixes at its own rate, so a direct open is always refused, and SDL 2.26 can still
    // run a closed device's last audio callback there. Only the converted open is tried.
    if (conversion == AudioConversion::Direct) {
        lastError_ = "the browser takes no format directly";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL_InitSubSystem(AUDIO)");
    subsystemHeld_ = true;

    std::string name;
    if (deviceIndex != AudioDeviceDefault) {
        const int count = SDL_GetNumAudioDevices(0);
        const char* found =
            deviceIndex >= 0 && deviceIndex < count ? SDL_GetAudioDeviceName(deviceIndex, 0) : nullptr;
        if (found == nullptr) {
            lastError_ = "no playback device " + std::to_string(deviceIndex);
            close();
            return false;
        }
        name = found;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.sampleRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = callbackFrames(format.sampleRate);
    wanted.callback = &SdlAudioDevice::sdlCallback;
    wanted.userdata = this;
    // Direct: let the device pick its own format and refuse it when that differs from ours. The
    // buffer size is never left to the device (SDL's dummy driver mishandles a changed one).
    const int allowed = conversion == AudioConversion::Direct
                            ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE
                            : 0;
    SDL_AudioSpec obtained{};
    done_ = done;
    context_ = context;
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, allowed);
    if (device_ == 0) {
        fail("SDL_OpenAudioDevice");
        close();
        return false;
    }
    if (obtained.freq != wanted.freq || obtained.format != wanted.format ||
        obtained.channels != wanted.channels) {
        lastError_ = "the device does not take the format directly";
        close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudioDevice::write(AudioBuffer* buffer) {
    if (device_ == 0 || buffer == nullptr) return false;
    std::lock_guard<std::mutex> hold(queueLock_);
    buffer->next = nullptr;
    if (queueTail_ != nullptr)
        queueTail_->next = buffer;
    else
        queueHead_ = buffer;
    queueTail_ = buffer;
    written_ = true;
    return true;
}

bool SdlAudioDevice::pause() {
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 1); // returns once no callback runs any more
    return true;
}

bool SdlAudioDevice::restart() {
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::reset() {
    if (device_ == 0) return;
    // With SDL's device lock held no callback is half way through handing buffers back.
    SDL_LockAudioDevice(device_);
    AudioBuffer* returned;
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        returned = queueHead_;
        queueHead_ = queueTail_ = nullptr;
        headOffset_ = 0;
        written_ = false;
    }
    SDL_UnlockAudioDevice(device_);
    while (returned != nullptr) {
        AudioBuffer* next = returned->next; // the notice hands the link back to the owner
        done_(context_, returned);
        returned = next;
    }
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for SDL's audio thread to end
        device_ = 0;
    }
    if (subsystemHeld_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemHeld_ = false;
    }
    queueHead_ = queueTail_ = nullptr;
    headOffset_ = 0;
    written_ = false;
    underruns_.store(0, std::memory_order_relaxed);
}

void SdlAudioDevice::sdlCallback(void* self, uint8_t* stream, int length) {
    static_cast<SdlAudioDevice*>(self)->fill(stream, length > 0 ? static_cast<uint32_t>(length) : 0);
}

void SdlAudioDevice::fill(uint8_t* stream, uint32_t length) {
    AudioBuffer* finished = nullptr;
    AudioBuffer** finishedTail = &finished;
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        while (length > 0 && queueHead_ != nullptr) {
            AudioBuffer* head = queueHead_;
            const uint32_t n = std::min(length, head->length - headOffset_);
            std::memcpy(stream, head->data + headOffset_, n);
            stream += n;
            length -= n;
            headOffset_ += n;
            if (headOffset_ == head->length) {
                queueHead_ = head->next;
                if (queueHead_ == nullptr) queueTail_ = nullptr;
                headOffset_ = 0;
                head->next = nullptr;
                *finishedTail = head;
                finishedTail = &head->next;
            }
        }
        if (length > 0 && written_) underruns_.fetch_add(1, std::memory_order_relaxed);
    }
    std::memset(stream, 0, length);
    // Outside the queue lock: the notice takes its owner's lock and may wake a writer.
    while (finished != nullptr) {
        AudioBuffer* next = finished->next;
        done_(context_, finished);
        finished = next;
    }
}

std::vector<std::string> playbackDeviceNames() {
    std::vector<std::string> names;
    AudioSubsystem audio;
    if (!audio.ok()) return names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names.push_back(name != nullptr ? name : "");
    }
    return names;
}

} // namespace kax
