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
        group = groupIndex;
        setWindow(0); // the start operations set current = start
        current = nullptr;
    }
    bool refill() override {
        ++refills;
        if (next_ >= windows_.size()) return false;
        setWindow(next_++);
        return true;
    }
    uint32_t refills = 0;

private:
    void setWindow(size_t i) {
        if (i >= windows_.size() || windows_[i].size() == pad_) {
            start = current = end = soundEmptyWindow();
            return;
        }
        start = current = windows_[i].data() + pad_;
        end = windows_[i].data() + windows_[i].size();
    }
    std::vector<std::vector<uint8_t>> windows_;
    uint32_t pad_;
    size_t next_ = 1;
};

} // namespace kax
