// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// mp3dec: decodes a whole MP3 file with the game's decoder into raw 16-bit little-endian PCM.
//   mp3dec [--mono] [--ratio 1|2|4] IN.mp3 OUT.raw

#include "sound/mp3/Mp3Stream.h"
#include "storage/MappedFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: mp3dec [--mono] [--ratio 1|2|4] IN.mp3 OUT.raw\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool mono = false;
    unsigned ratio = 1;
    const char* inPath = nullptr;
    const char* outPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mono") == 0) {
            mono = true;
        } else if (std::strcmp(argv[i], "--ratio") == 0 && i + 1 < argc) {
            std::string value = argv[++i];
            // Comparing whole strings means std::stoi cannot throw and ratio is never 0 in the
            // divisions below.
            if (value != "1" && value != "2" && value != "4") return usage();
            ratio = static_cast<unsigned>(std::stoi(value));
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone "-" is not taken for an option and counts as a path. "--ratio" without a
            // value ends here.
            return usage();
        } else if (inPath == nullptr) {
            inPath = argv[i];
        } else if (outPath == nullptr) {
            outPath = argv[i];
        } else {
            return usage();
        }
    }
    if (inPath == nullptr || outPath == nullptr) return usage();

    kax::MappedFile input;
    if (!input.open(inPath)) {
        std::fprintf(stderr, "mp3dec: cannot read %s\n", inPath);
        return 1;
    }
    kax::MemorySource source(input.view(), input.size());
    // Read before the output is opened, so an unsuitable input does not truncate an existing
    // output file.
    const uint32_t rate = kax::mp3FirstFrameRate(source);
    if (rate == 0) {
        std::fprintf(stderr, "mp3dec: %s does not begin with a Layer III frame\n", inPath);
        return 1;
    }
    std::FILE* output = std::fopen(outPath, "wb");
    if (output == nullptr) {
        std::fprintf(stderr, "mp3dec: cannot write %s\n", outPath);
        return 1;
    }

    kax::initDecoderTables();
    // The stream hands its mapping back to the source when it goes, so it goes first.
    auto stream = std::make_unique<kax::Mp3Stream>();
    // The output rate is a fraction of the first frame's: 44100 Hz with --ratio 2 gives 22050.
    stream->open(source, !mono, rate / ratio);
    // The constant counts bytes and a sample takes two, hence the half; the byte buffer below has
    // the full size.
    int16_t pcm[kax::Mp3StreamMaxFrameBytes / 2];
    unsigned frames = 0;
    bool written = true;
    while (!stream->ended()) {
        const std::span<const int16_t> samples = stream->decodeFrame(pcm);
        // Counts calls, including those that yield no samples.
        ++frames;
        uint8_t little[kax::Mp3StreamMaxFrameBytes];
        // Splitting by value gives little-endian output on any host: -2 is 0xFFFE and is written
        // as FE FF.
        for (size_t i = 0; i < samples.size(); ++i) {
            little[2 * i] = static_cast<uint8_t>(samples[i] & 0xff);
            little[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(samples[i]) >> 8) & 0xff);
        }
        const size_t bytes = samples.size_bytes();
        // A failed write is only remembered; decoding goes on and the error is reported after the
        // loop.
        if (bytes > 0 && std::fwrite(little, 1, bytes, output) != bytes) written = false;
    }
    // fclose comes first so that it runs even after a failed write. It also flushes buffered data,
    // so a full disk may show up only here.
    if (std::fclose(output) != 0 || !written) {
        std::fprintf(stderr, "mp3dec: cannot write %s\n", outPath);
        return 1;
    }
    std::printf("%u frames, %u Hz\n", frames, rate / ratio);
    return 0;
}
