// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sources for the mixer tests: PCM held by the test, with scripted refills.

#include "sound/SoundSource.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kax {

inline std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

inline std::vector<int16_t> pcmSamples(const uint8_t* bytes, size_t count) {
    std::vector<int16_t> samples(count);
    if (count > 0) std::memcpy(samples.data(), bytes, count * 2);
    return samples;
}

// Plays a list of windows one after another, then ends; counts its refills. Each window lies pad
// bytes into its own block, so a test can put samples at any address.
class ScriptedSource : public SoundSource {
public:
    explicit ScriptedSource(const std::vector<std::vector<int16_t>>& windows, uint32_t groupIndex = 0,
                            uint32_t pad = 0)
        : pad_(pad) {
        for (auto& w : windows) {
            std::vector<uint8_t> block(pad);
            const auto bytes = pcmBytes(w);
            block.insert(block.end(), bytes.begin(), bytes.end());
            windows_.push_back(std::move(block));
        }
        setGroup(groupIndex);
    }
    void restart(SoundWindow& window) override {
        next_ = 0;
        show(window);
    }
    bool refill(SoundWindow& window, bool) override {
        ++refills;
        if (next_ >= windows_.size()) return false;
        show(window);
        return true;
    }
    uint32_t refills = 0;

private:
    void show(SoundWindow& window) {
        if (next_ >= windows_.size()) return window.show({});
        const auto& block = windows_[next_++];
        window.show({block.data() + pad_, block.size() - pad_});
    }
    std::vector<std::vector<uint8_t>> windows_;
    uint32_t pad_;
    size_t next_ = 0;
};

} // namespace kax
