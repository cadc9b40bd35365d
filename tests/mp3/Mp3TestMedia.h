// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test media for the MP3 decoder: a deterministic test signal encoded with lame, and an independent
// decode of a file with libmpg123 as the reference.

#include "sound/mp3/Mp3Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

// The path of a file of the decoder's test data (compliance streams, their PCM, the standard's
// tables) from its name below the data folder, such as "iso11172-4/l3-si.bit".
std::string mp3DataPath(const std::string& name);

// The conformance streams with their reference PCM and the damaged files (the folders iso11172-4,
// mpeg2 and robustness) are in the development repository only: no terms are known under which they
// may be redistributed, so source packages leave them out. True when the folder is there; the tests
// that read it skip with Mp3ConformanceDataMissing otherwise.
bool haveMp3Data(const std::string& folder);
extern const char* const Mp3ConformanceDataMissing;

// Writes a 16-bit WAV file of a music-like signal: gliding tones, a slow tremolo, low noise and a
// click every half second (so the encoder switches to short blocks); the right channel differs
// from the left.
bool writeTestSignalWav(const std::string& path, uint32_t rate, int channels, double seconds);

// Runs lame with the options on the WAV file (argv, no shell). True when it wrote the MP3 file.
bool encodeWithLame(const std::string& wavPath, const std::string& mp3Path,
                    const std::vector<std::string>& options);

// Runs a program (argv, no shell) with its standard output into outputPath; its exit status, or -1.
int runProgram(const std::vector<std::string>& args, const std::string& outputPath);

// A file's whole contents; empty when it cannot be read.
std::vector<uint8_t> readWholeFile(const std::string& path);

// The decode of a file by libmpg123 to 32-bit float at the scale 32767, rounded half to even, and
// its format. False when libmpg123 is not there or fails.
struct ReferenceDecode {
    std::vector<int16_t> samples;
    long rate = 0;
    int channels = 0;
};
bool decodeWithMpg123(const std::string& path, ReferenceDecode& result);
bool haveMpg123();

// A whole file decoded with Mp3Stream: every decodeFrame call's samples in order, and each call's
// byte count. The output rate is the first frame's rate >> ratioShift (44100 >> ratioShift when the
// file has no first frame).
struct OwnDecode {
    std::vector<int16_t> samples;
    std::vector<uint32_t> frameBytes;
};
OwnDecode decodeWithMp3Stream(const std::vector<uint8_t>& file, bool stereoOut, int ratioShift = 0,
                              size_t maxCalls = 1000000);

// Sample differences in 16-bit steps over the samples both sequences have.
struct PcmDifference {
    int maxAbs = 0;
    double rms = 0;
    size_t compared = 0;
};
PcmDifference comparePcm(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

} // namespace kax
