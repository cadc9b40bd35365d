// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundManager.h"

#include "sound/DecoderTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kax {

namespace {

// Only exact zero bytes count as silence, so a single sample of 1 or -1 ends the trimming.
bool silent(const uint8_t* frame, uint32_t frameBytes) {
    for (uint32_t i = 0; i < frameBytes; ++i)
        if (frame[i] != 0) return false;
    return true;
}

// The whole file's samples without leading and trailing silent sample frames; the samples of the
// decode call that reports the end of the stream are dropped.
std::vector<uint8_t> decodeTrimmed(ArchiveEntry& file, bool stereo, uint32_t sampleRate) {
    std::vector<uint8_t> pcm;
    if (file.data == nullptr || file.dataSize == 0) return pcm;
    ensureDecoderTables();
    auto stream = std::make_unique<Mp3Stream>(); // too large for the stack
    stream->open(file, stereo, sampleRate);

    // Two bytes per 16-bit sample. Trimming moves in whole sample frames, so left and right never
    // swap places.
    const uint32_t frameBytes = stereo ? 4 : 2;
    alignas(16) int16_t block[Mp3StreamMaxFrameBytes / 2];
    const auto* bytes = reinterpret_cast<const uint8_t*>(block);
    // Every frame takes at least its 4 header bytes, so this bounds the decode calls.
    uint32_t callsLeft = file.dataSize / 4 + 1;
    bool started = false;
    while (callsLeft-- > 0) {
        uint32_t n = 0;
        if (!stream->decodeFrame(block, n)) break;
        n = std::min<uint32_t>(n, sizeof block);
        uint32_t from = 0;
        // Runs until the first audible block, then started keeps later silence inside the effect.
        // In stereo, a 16-byte block whose first two frames are silent leaves from at 8, and bytes
        // 8 to 15 are kept.
        if (!started) {
            while (from + frameBytes <= n && silent(bytes + from, frameBytes)) from += frameBytes;
            if (from + frameBytes > n) continue; // the whole block is silent
            started = true;
        }
        pcm.insert(pcm.end(), bytes + from, bytes + n);
    }
    // Cuts a partial frame first so that the backward scan stays on frame boundaries: 10 stereo
    // bytes become 8. If no block was audible, the size is 0 and the result stays empty.
    size_t size = pcm.size() - pcm.size() % frameBytes;
    while (size >= frameBytes && silent(pcm.data() + size - frameBytes, frameBytes)) size -= frameBytes;
    pcm.resize(size);
    return pcm;
}

} // namespace

void loadEffect(SoundOutput& output, StorageArchive& archive, EffectSlot& slot, uint32_t group,
                uint32_t voiceCount, const char* name) {
    // The old voices leave the output before their array and the samples they point into are
    // replaced below; otherwise the output could still refer to freed memory.
    for (uint32_t i = 0; i < slot.voiceCount; ++i) output.forgetSource(slot.voices[i]);
    slot.voiceCount = voiceCount;
    slot.voices = std::make_unique<SoundSource[]>(voiceCount);

    ArchiveEntry file(&archive);
    archive.lookup(name, file); // a missing file leaves the entry empty: an empty effect
    const std::vector<uint8_t> pcm = decodeTrimmed(file, output.stereo(), output.sampleRate());

    slot.pcmBytes = static_cast<uint32_t>(pcm.size());
    slot.pcm.reset();
    if (!pcm.empty()) {
        // The allocation is rounded up to a multiple of 4, so 10 bytes of samples get 12. pcmBytes
        // stays at 10, which keeps the padding outside the voices' window.
        slot.pcm = std::make_unique<uint8_t[]>((pcm.size() + 3) & ~size_t(3)); // zeroed padding
        std::memcpy(slot.pcm.get(), pcm.data(), pcm.size());
    }
    // All voices read the same samples, so slot.pcm has to outlive them. An empty effect gets a
    // valid start with end equal to it.
    const uint8_t* start = slot.pcm ? slot.pcm.get() : soundEmptyWindow();
    for (uint32_t i = 0; i < voiceCount; ++i) {
        SoundSource& voice = slot.voices[i];
        voice.group = group;
        voice.start = start;
        voice.end = start + slot.pcmBytes;
        voice.current = nullptr;
        output.addSource(voice);
    }
}

// Scales the play length from the table's reference rate to the output rate, then doubles it for
// stereo and again for lengthFactor. A length of 1000 at reference 22050 gives 500 at 11025, 1000
// in stereo and 2000 with the factor. The product is taken in 64 bits because 1000000 * 22050
// already exceeds 32. A reference rate of 0 means no limit, which also avoids the division by
// zero.
uint32_t musicLengthLimit(const MusicInfo& info, uint32_t sampleRate, bool stereo) {
    if (info.playLength == MusicChannelNoLimit || info.referenceRate == 0) return MusicChannelNoLimit;
    uint64_t bytes = uint64_t(info.playLength) * sampleRate / info.referenceRate;
    bytes *= stereo ? 2 : 1;
    bytes *= info.lengthFactor ? 2 : 1;
    return static_cast<uint32_t>(bytes);
}

bool initSound(SoundOutput& output, StorageArchive& archive, const SoundSettings& settings,
               std::span<EffectSlot, SoundEffectCount> effects,
               std::span<MusicChannel, SoundMusicCount> channels) {
    if (settings.soundEnabled == 0) return false;
    if (!output.open(SoundGroupCount, settings.sampleRate, settings.stereo != 0, settings.waveDevice))
        return false;
    // Volume 15 gives shift 0 and volume 10 gives shift 5, a 32nd of the amplitude. The cap at 15
    // keeps the unsigned subtraction from wrapping.
    output.setGroupShift(0, 15 - std::min<uint32_t>(settings.volume, 15));

    // Loading has to follow open, because the samples are decoded to the rate and channel count
    // that the output reports.
    for (uint32_t i = 0; i < SoundEffectCount; ++i)
        loadEffect(output, archive, effects[i], 1, SoundEffectTable[i].voices, SoundEffectTable[i].file);

    for (uint32_t i = 0; i < SoundMusicCount; ++i) {
        const MusicInfo& row = SoundMusicTable[i];
        MusicChannel& channel = channels[i];
        ArchiveEntry file(&archive);
        archive.lookup(row.file, file); // a missing file gives a channel that ends at once
        channel.group = row.group;
        channel.prepare(file, output.stereo(), output.sampleRate());
        // The limit is in output bytes, the unit in which MusicChannel::refill counts bytesPlayed.
        channel.lengthLimit = musicLengthLimit(row, output.sampleRate(), output.stereo());
        channel.bytesPlayed = 0;
        channel.streamLoop = false;
        output.addSource(channel);
    }
    return true;
}

bool playEffect(SoundOutput& output, std::span<EffectSlot, SoundEffectCount> effects, uint32_t index,
                bool loop, uint32_t minAge) {
    if (index >= SoundEffectCount) return false;
    return output.playEffect(effects[index].voices.get(), effects[index].voiceCount, loop, minAge);
}

bool startChannel(SoundOutput& output, std::span<MusicChannel, SoundMusicCount> channels, uint32_t index,
                  bool loop, uint32_t minAge) {
    if (index >= SoundMusicCount) return false;
    return output.startChannel(channels[index], loop, minAge);
}

// The count is cleared only after a successful start, so a refused one leaves it alone. Bytes left
// over from an earlier play would count against lengthLimit and end the track early.
bool startMusic(SoundOutput& output, std::span<MusicChannel, SoundMusicCount> channels, uint32_t index) {
    if (!startChannel(output, channels, index, false, 0)) return false;
    output.clearPlayedBytes(channels[index]);
    return true;
}

} // namespace kax
