// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP3 fixtures of the sound tests, their archive, and their frames decoded one by one.

#include "sound/DecoderTables.h"
#include "sound/mp3/Mp3Stream.h"
#include "storage/ArchiveWriter.h"
#include "storage/StorageArchive.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kax {

inline std::vector<uint8_t> fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(KAX_SOURCE_DIR) + "/tests/sound/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The PCM of each decodeFrame call over the whole file.
inline std::vector<std::vector<uint8_t>> decodeCalls(const std::vector<uint8_t>& mp3, bool stereo,
                                                     uint32_t rate) {
    ensureDecoderTables();
    MemorySource source(mp3.data(), uint32_t(mp3.size()));
    auto stream = std::make_unique<Mp3Stream>();
    stream->open(source, stereo, rate);
    std::vector<std::vector<uint8_t>> calls;
    std::vector<int16_t> frame(Mp3StreamMaxFrameBytes / 2);
    while (!stream->ended() && calls.size() < 100000) {
        const std::span<const int16_t> samples = stream->decodeFrame(Mp3FrameBuffer(frame));
        const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
        calls.emplace_back(bytes, bytes + samples.size_bytes());
    }
    return calls;
}

// An archive file of the given (name, fixture) pairs in a temporary folder, opened.
class FixtureArchive {
public:
    explicit FixtureArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        ArchiveWriter writer;
        for (const auto& [name, fixture] : files) EXPECT_TRUE(writer.add(name, fixtureBytes(fixture)));
        const auto image = writer.build();
        const std::string path = dir_.path() + "/sounds.stg";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        EXPECT_TRUE(archive.open(path));
    }
    StorageArchive archive;

private:
    TempDir dir_;
};

} // namespace kax
