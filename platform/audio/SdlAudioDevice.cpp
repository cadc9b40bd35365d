// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace kax {

namespace {

// Holds SDL's audio subsystem for the duration of a scope.
class AudioSubsystem {
public:
    // SDL counts subsystem initialisations, so a success here owes exactly one quit and a failure
    // owes none; ok_ remembers which it was for the destructor.
    AudioSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~AudioSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A copy would quit the subsystem a second time for a single init.
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

} // namespace

uint16_t SdlAudioDevice::callbackFrames(uint32_t sampleRate) {
    uint32_t frames = 32;
    while (frames * 2 <= sampleRate / 80) frames *= 2;
    return uint16_t(frames);
}

namespace {

Failure sdlFailure(const char* call) {
    return Failure{std::string(call) + " failed: " + SDL_GetError()};
}

} // namespace

Result<> SdlAudioDevice::open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                              PullCallback pull, void* context) {
    close();
    Result<> opened = openDevice(deviceIndex, format, conversion, pull, context);
    if (!opened) close();
    return opened;
}

Result<> SdlAudioDevice::openDevice(int32_t deviceIndex, const AudioFormat& format,
                                    AudioConversion conversion, PullCallback pull, void* context) {
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 1000 || format.sampleRate > 192000)
        return Failure{"unsupported format"};
#if defined(__EMSCRIPTEN__)
    // The browser mixes at its own rate, so a direct open is always refused, and SDL 2.26 can still
    // run a closed device's last audio callback there. Only the converted open is tried.
    if (conversion == AudioConversion::Direct) return Failure{"the browser takes no format directly"};
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return sdlFailure("SDL_InitSubSystem(AUDIO)");
    subsystemHeld_ = true;

    std::string name;
    if (deviceIndex != AudioDeviceDefault) {
        const int count = SDL_GetNumAudioDevices(0);
        const char* found =
            deviceIndex >= 0 && deviceIndex < count ? SDL_GetAudioDeviceName(deviceIndex, 0) : nullptr;
        if (found == nullptr) return Failure{"no playback device " + std::to_string(deviceIndex)};
        name = found;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.sampleRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = callbackFrames(format.sampleRate);
#if defined(__EMSCRIPTEN__)
    // The browser's audio node takes 256 frames at the least, and calls on the page's one thread,
    // between frames: a longer period (about 21 ms at the browser's 48 kHz) keeps it clear of a
    // slow frame.
    wanted.samples = 1024;
#endif
    wanted.callback = &SdlAudioDevice::sdlCallback;
    wanted.userdata = this;
    // Direct: let the device pick its own format and refuse it when that differs from ours. The
    // buffer size is never left to the device (SDL's dummy driver mishandles a changed one).
    const int allowed = conversion == AudioConversion::Direct
                            ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE
                            : 0;
    SDL_AudioSpec obtained{};
    pull_ = pull;
    context_ = context;
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, allowed);
    if (device_ == 0) return sdlFailure("SDL_OpenAudioDevice");
    if (obtained.freq != wanted.freq || obtained.format != wanted.format ||
        obtained.channels != wanted.channels)
        return Failure{"the device does not take the format directly"};
    SDL_PauseAudioDevice(device_, 0);
    return {};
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

void SdlAudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for SDL's audio thread to end
        device_ = 0;
    }
    if (subsystemHeld_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemHeld_ = false;
    }
}

void SdlAudioDevice::sdlCallback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->pull_(device->context_, stream, length > 0 ? static_cast<uint32_t>(length) : 0);
}

std::vector<std::string> playbackDeviceNames() {
    std::vector<std::string> names;
    AudioSubsystem audio;
    if (!audio.ok()) return names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        // A nameless device still gets an entry, so positions in the list keep matching the
        // indices open() takes.
        names.push_back(name != nullptr ? name : "");
    }
    return names;
}

} // namespace kax
