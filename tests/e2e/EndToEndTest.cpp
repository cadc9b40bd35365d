// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built game replays the demos of data/ (recorded by kax-record-e2e; data/en/ holds the game
// played in English) from the opening picture to the closing one: its printed score, the table row it stored
// and a few of its frames are those the recording had, and its sound is heard where its shots are.

#include "app/Demo.h"
#include "graphics/PngReader.h"
#include "platform/system/SettingsStore.h"
#include "settings/Settings.h"
#include "storage/DataSource.h"
#include "table/HighscoreTable.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace kax {
namespace {

const std::string DataDir = std::string(KAX_SOURCE_DIR) + "/tests/e2e/data";
const std::string Game = std::string(KAX_BIN_DIR) + "/kax";
// When the archive changed, the demos no longer replay: record them anew.
constexpr const char* ReRecord =
    "the demos are recorded with another archive: run build/release/bin/kax-record-e2e tests/e2e/data, "
    "then this test with KAX_E2E_UPDATE=1 for the pictures";

struct Expected {
    std::string scoreLine;
    std::vector<std::pair<uint32_t, std::string>> frames; // shown frame, picture
};

Expected readExpected(const std::string& dataDir) {
    Expected expected;
    std::istringstream lines(slurp(dataDir + "/expected.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("score ", 0) == 0) {
            expected.scoreLine = line;
            continue;
        }
        const size_t blank = line.find(' ');
        expected.frames.emplace_back(uint32_t(std::stoul(line.substr(0, blank))), line.substr(blank + 1));
    }
    return expected;
}

// A PNG's pixels row after row with its size, or a reason it could not be read.
std::string decodedPng(const std::string& path) {
    const std::string file = slurp(path);
    MemorySource source(file.data(), uint32_t(file.size()));
    PngReader png;
    if (file.empty() || !png.open(source)) return "unreadable " + path;
    std::string pixels = std::to_string(png.width) + "x" + std::to_string(png.height) + ":";
    std::string row(png.rowBytes(), '\0');
    while (png.rowsLeft() && png.readRow(reinterpret_cast<uint8_t*>(row.data()))) pixels += row;
    return pixels;
}

// The game recorded in a language (data/ German, data/en/ English) replayed in it.
void replayWholeGame(const std::string& language, const std::string& dataDir) {
    TempDir dir;
    const std::string settings = dir.path() + "/settings.reg", frames = dir.path() + "/frames";
    std::filesystem::create_directories(frames);
    const std::string playersFile = SettingsStore::defaultPath(), playersBefore = slurp(playersFile);
    const ProgramRun run =
        runProgram({Game, "--language", language, "--replay", dataDir + "/game.dem", "--timedemo",
                    "--settings", settings, "--frames-out", frames, "--every", "50"},
                   dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err.find("another archive"), std::string::npos) << ReRecord;
    EXPECT_EQ(run.err, ""); // neither cut short nor damaged

    const Expected expected = readExpected(dataDir);
    ASSERT_FALSE(expected.scoreLine.empty());
    EXPECT_NE(run.out.find(expected.scoreLine + "\n"), std::string::npos) << run.out;

    // The row named in the game, sealed, in the file the replay was given; the player's own untouched.
    const int32_t score = std::stoi(expected.scoreLine.substr(6));
    HighscoreTable table;
    ASSERT_TRUE(table.setRawBytes(loadSettings(SettingsStore(settings)).highscoreRows)) << slurp(settings);
    int named = 0;
    for (int i = 0; i < HighscoreTableEntries; ++i) {
        const HighscoreEntry& row = table.entry(i);
        if (row.name() != "E2E") continue;
        ++named;
        EXPECT_EQ(row.score(), score);
        EXPECT_EQ(row.checksum(), HighscoreTable::entryChecksum(row));
    }
    EXPECT_EQ(named, 1) << slurp(settings);
    EXPECT_EQ(slurp(playersFile), playersBefore);

    // The frames as the recording showed them, pixel for pixel.
    const bool update = std::getenv("KAX_E2E_UPDATE") != nullptr;
    ASSERT_FALSE(expected.frames.empty());
    for (const auto& [number, picture] : expected.frames) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06u.png", unsigned(number));
        const std::string shown = frames + name, golden = dataDir + "/" + picture;
        if (update)
            std::filesystem::copy_file(shown, golden, std::filesystem::copy_options::overwrite_existing);
        const std::string pixels = decodedPng(shown);
        EXPECT_TRUE(pixels == decodedPng(golden))
            << picture << " differs from " << shown << " (" << pixels.substr(0, 40) << ")";
    }
}

TEST(EndToEnd, AWholeGameReplaysToItsScoreItsNamedRowAndItsFramesInEachLanguage) {
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        replayWholeGame(language, std::string(language) == "de" ? DataDir : DataDir + "/" + language);
    }
}

// The times (ms from the demo's start) of its button presses after the first two, the clicks that
// lead from the opening picture through the hub into the game.
std::vector<uint64_t> shotTimes(const std::string& demo) {
    DemoReader reader;
    const Result<> opened = reader.open(demo);
    EXPECT_TRUE(opened) << opened.reason();
    std::vector<uint64_t> shots;
    uint64_t ms = 0;
    int presses = 0;
    for (DemoFrame frame; reader.nextFrame(frame); ms += frame.elapsedMs)
        for (const DemoItem& item : frame.items)
            if (!item.isState && item.event.type == WindowEvent::MouseButtonDown && ++presses > 2)
                shots.push_back(ms);
    return shots;
}

// The loudest sample of the mixed output (stereo, 16-bit, 22050 Hz) between two times.
int peakBetween(const std::string& pcm, uint64_t fromMs, uint64_t toMs) {
    constexpr uint64_t BytesPerMs = 22050 * 4 / 1000;
    int peak = 0;
    for (uint64_t at = fromMs * BytesPerMs & ~1ull;
         at + 1 < std::min<uint64_t>(toMs * BytesPerMs, pcm.size()); at += 2)
        peak = std::max(peak, std::abs(int(int16_t(uint8_t(pcm[at]) | uint8_t(pcm[at + 1]) << 8))));
    return peak;
}

TEST(EndToEnd, TheGameIsHeardWhereItsShotsAreAndQuietBetween) {
    TempDir dir;
    const std::string pcmFile = dir.path() + "/out.raw";
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", pcmFile);
    // At the recorded pace, so the sound keeps to the frames.
    const ProgramRun run = runProgram({Game, "--language", "de", "--replay", DataDir + "/sound.dem",
                                       "--settings", dir.path() + "/settings.reg"},
                                      dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err.find("another archive"), std::string::npos) << ReRecord;
    const std::string pcm = slurp(pcmFile);

    const std::vector<uint64_t> shots = shotTimes(DataDir + "/sound.dem");
    ASSERT_GE(shots.size(), 8u);
    ASSERT_GT(pcm.size(), (shots.back() + 500) * 88);
    // Each shot's effect reaches the output within the buffers' latency (and some slack for a busy machine).
    for (uint64_t shot : shots)
        EXPECT_GT(peakBetween(pcm, shot, shot + 800), 1000) << "shot at " << shot << " ms";
    // Between the shots the game is quiet for a while: what was heard were the effects.
    uint64_t quietMs = 0;
    for (uint64_t at = shots.front(); at + 50 < shots.back(); at += 50)
        if (peakBetween(pcm, at, at + 50) < 16) quietMs += 50;
    EXPECT_GE(quietMs, 500u);
}

} // namespace
} // namespace kax
