// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundManager.h"

#include "sound/DecoderTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kax {

namespace {

// Only exact zero bytes count as silence, so a very quiet sample ends the trimming.
bool silent(const uint8_t* frame, uint32_t frameBytes) {
    for (uint32_t i = 0; i < frameBytes; ++i)
        if (frame[i] != 0) return false;
    return true;
}

// The whole file's samples without leading and trailing silent sample frames.
std::vector<uint8_t> decodeTrimmed(ArchiveEntry& file, bool stereo, uint32_t sampleRate) {
    std::vector<uint8_t> pcm;
    if (file.data == nullptr || file.dataSize == 0) return pcm;
    ensureDecoderTables();
    auto stream = std::make_unique<Mp3Stream>(); // too large for the stack
    stream->open(file, stereo, sampleRate);

    // One sample for each speaker, 16 bits each; trimming in these units keeps left and right from
    // changing places.
    const uint32_t frameBytes = stereo ? 4 : 2;
    alignas(16) int16_t block[Mp3StreamMaxFrameBytes / 2];
    while (!stream->ended()) {
        const std::span<const int16_t> samples = stream->decodeFrame(block);
        const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
        size_t from = 0;
        // While nothing has been kept, this runs again for each decoded block, so silence longer
        // than one block is skipped too. In stereo, the bytes 0 0 0 0 0 0 5 0 move from to 4 and
        // keep the second sample frame whole, with its silent left sample.
        if (pcm.empty()) // the leading silence is skipped
            while (from + frameBytes <= samples.size_bytes() && silent(bytes + from, frameBytes))
                from += frameBytes;
        pcm.insert(pcm.end(), bytes + from, bytes + samples.size_bytes());
    }
    // Cut to whole sample frames first, so that the backward steps land on frame starts: 10 bytes
    // in stereo become 8. An effect that is silent throughout ends up empty.
    size_t size = pcm.size() - pcm.size() % frameBytes;
    while (size >= frameBytes && silent(pcm.data() + size - frameBytes, frameBytes)) size -= frameBytes;
    pcm.resize(size);
    return pcm;
}

} // namespace

void loadEffect(SoundOutput& output, StorageArchive& archive, EffectSlot& slot, uint32_t group,
                uint32_t voiceCount, const char* name) {
    // The output must let go of the old voices before the assignment below frees them.
    for (uint32_t i = 0; i < slot.voiceCount; ++i) output.forgetSource(slot.voices[i]);
    slot.voiceCount = voiceCount;
    slot.voices = std::make_unique<SoundSource[]>(voiceCount);

    ArchiveEntry file(&archive);
    archive.lookup(name, file); // a missing file leaves the entry empty: an empty effect
    const std::vector<uint8_t> pcm = decodeTrimmed(file, output.stereo(), output.sampleRate());

    slot.pcmBytes = static_cast<uint32_t>(pcm.size());
    slot.pcm.reset();
    if (!pcm.empty()) {
        // Rounded up to a multiple of 4, so 6 bytes get 8; pcmBytes stays 6, and the padding is
        // never part of what a voice is given.
        slot.pcm = std::make_unique<uint8_t[]>((pcm.size() + 3) & ~size_t(3)); // zeroed padding
        std::memcpy(slot.pcm.get(), pcm.data(), pcm.size());
    }
    for (uint32_t i = 0; i < voiceCount; ++i) {
        SoundSource& voice = slot.voices[i];
        voice.setGroup(group);
        // All voices of a slot read the same samples, so the slot's buffer has to outlive their
        // use of it.
        voice.setPcm({slot.pcm.get(), slot.pcmBytes});
        output.addSource(voice);
    }
}

// Turns a length counted at the reference rate into output bytes. For example, playLength 100000
// at reference rate 22050, played at 11025, gives 50000; stereo doubles that to 100000, and a set
// lengthFactor to 200000. A reference rate of 0 means no limit, which also avoids dividing by
// zero.
uint32_t musicLengthLimit(const MusicInfo& info, uint32_t sampleRate, bool stereo) {
    if (info.playLength == MusicChannelNoLimit || info.referenceRate == 0) return MusicChannelNoLimit;
    // Multiplied in 64 bits: 1000000 times 22050 already exceeds 32 bits.
    uint64_t bytes = uint64_t(info.playLength) * sampleRate / info.referenceRate;
    bytes *= stereo ? 2 : 1;
    bytes *= info.lengthFactor ? 2 : 1;
    return static_cast<uint32_t>(bytes);
}

bool initSound(SoundOutput& output, StorageArchive& archive, const SoundSettings& settings,
               std::span<EffectSlot, SoundEffectCount> effects,
               std::span<MusicChannel, SoundMusicCount> channels) {
    if (settings.soundEnabled == 0) return false;
    // Opened before anything is loaded, because the decoding below asks the output for its sample
    // rate and stereo setting.
    if (!output.open(SoundGroupCount, settings.sampleRate, settings.stereo != 0, settings.waveDevice))
        return false;
    // Each volume step below 15 halves the samples: 15 gives shift 0, 12 gives shift 3, an eighth.
    // The cap keeps a larger volume from wrapping the unsigned subtraction.
    output.setGroupShift(0, 15 - std::min<uint32_t>(settings.volume, 15));

    for (uint32_t i = 0; i < SoundEffectCount; ++i)
        loadEffect(output, archive, effects[i], 1, SoundEffectTable[i].voices, SoundEffectTable[i].file);

    for (uint32_t i = 0; i < SoundMusicCount; ++i) {
        const MusicInfo& row = SoundMusicTable[i];
        MusicChannel& channel = channels[i];
        ArchiveEntry file(&archive);
        archive.lookup(row.file, file); // a missing file gives a channel that ends at once
        channel.setGroup(row.group);
        channel.prepare(file, output.stereo(), output.sampleRate());
        channel.setLengthLimit(musicLengthLimit(row, output.sampleRate(), output.stereo()));
        // Added last, since the length limit may only be set while no output lists the channel.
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

bool startMusic(SoundOutput& output, std::span<MusicChannel, SoundMusicCount> channels, uint32_t index) {
    return startChannel(output, channels, index, false, 0); // a start counts the bytes from 0
}

} // namespace kax
