// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a Wayland desktop, here a compositor of the test's own (wayland-session.sh) at scale 1
// and 2: the end-to-end game replays to its score, and what the compositor shows is the frame the game
// drew, each pixel a sharp scale x scale block, by the game's own presenter with no GL library loaded,
// within its memory and threads.

#include "graphics/PngReader.h"
#include "storage/DataSource.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace kax {
namespace {

const std::string Session = std::string(KAX_SOURCE_DIR) + "/tests/e2e/wayland-session.sh";
const std::string Demo = std::string(KAX_SOURCE_DIR) + "/tests/e2e/data/game.dem";
const std::string Game = std::string(KAX_BIN_DIR) + "/kax";
constexpr int NoCompositor = 77;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CommandResult inSession(int scale, const std::string& dir, const std::string& script) {
    return runCommand("'" + Session + "' " + std::to_string(scale) + " '" + dir + "/session' '" + script +
                      "' 2>&1");
}

// A PNG as 0xRRGGBB pixels.
struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

Picture readPicture(const std::string& path) {
    Picture picture;
    const std::string file = slurp(path);
    MemorySource source(file.data(), uint32_t(file.size()));
    PngReader png;
    if (file.empty() || !png.open(source) || png.bitDepth != 8 || png.channels < 3) return picture;
    picture.width = png.width;
    picture.height = png.height;
    std::vector<uint8_t> row(png.rowBytes());
    while (png.readRow(row.data()))
        for (uint32_t x = 0; x < png.width; ++x) {
            const uint8_t* p = &row[size_t(x) * png.channels];
            picture.pixels.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return picture;
}

// Whether the screen shows the frame with its top left pixel at (left, top), each frame pixel a
// block of scale x scale screen pixels.
bool showsAt(const Picture& screen, const Picture& frame, uint32_t left, uint32_t top, uint32_t scale) {
    if (left + frame.width * scale > screen.width || top + frame.height * scale > screen.height) return false;
    for (uint32_t y = 0; y < frame.height * scale; ++y)
        for (uint32_t x = 0; x < frame.width * scale; ++x)
            if (screen.at(left + x, top + y) != frame.at(x / scale, y / scale)) return false;
    return true;
}

// Whether the frame is anywhere on the screen, sharply scaled.
bool shows(const Picture& screen, const Picture& frame, uint32_t scale) {
    if (frame.pixels.empty() || screen.pixels.empty()) return false;
    for (uint32_t top = 0; top + frame.height * scale <= screen.height; ++top)
        for (uint32_t left = 0; left + frame.width * scale <= screen.width; ++left)
            if (screen.at(left, top) == frame.at(0, 0) && screen.at(left + scale, top) == frame.at(1, 0) &&
                showsAt(screen, frame, left, top, scale))
                return true;
    return false;
}

class OnWayland : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (runCommand("command -v weston >/dev/null && command -v Xvfb >/dev/null && "
                       "command -v weston-screenshooter >/dev/null")
                .status != 0)
            GTEST_SKIP() << "weston or Xvfb is not installed";
    }
    TempDir dir;
};

TEST_P(OnWayland, TheGameReplaysToItsScore) {
    const std::string d = dir.path();
    const CommandResult r = inSession(GetParam(), d,
                                      "XDG_CONFIG_HOME=" + d + " SDL_AUDIODRIVER=dummy " + Game +
                                          " --language de --window --renderer cpu --timedemo --replay " +
                                          Demo + " --settings " + d + "/settings.reg");
    ASSERT_NE(r.status, NoCompositor) << "no compositor: " << slurp(d + "/session/weston.log");
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream expected(slurp(std::string(KAX_SOURCE_DIR) + "/tests/e2e/data/expected.txt"));
    std::string scoreLine;
    for (std::string line; std::getline(expected, line);)
        if (line.rfind("score ", 0) == 0) scoreLine = line;
    ASSERT_FALSE(scoreLine.empty());
    EXPECT_NE(r.output.find(scoreLine + "\n"), std::string::npos) << r.output;
}

// The replay at its pace is stopped once its buffers are shown and 40 frames are out; the screen then
// shows one of the last two frames written.
TEST_P(OnWayland, TheScreenShowsTheFrameSharplyWithoutGl) {
    const int scale = GetParam();
    const std::string d = dir.path();
    std::filesystem::create_directories(d + "/frames");
    std::filesystem::create_directories(d + "/shot");
    const std::string script = "XDG_CONFIG_HOME=" + d + " SDL_AUDIODRIVER=dummy " + Game +
                               " --language de --window --renderer cpu --replay " + Demo + " --settings " +
                               d + "/settings.reg --frames-out " + d +
                               "/frames --every 1 >/dev/null & k=$!; "
                               "until [ -e " +
                               d +
                               "/frames/frame-000040.png ] && grep -q kax-frame /proc/$k/maps; do "
                               "kill -0 $k 2>/dev/null || exit 4; sleep 0.05; done; "
                               "kill -STOP $k; cp /proc/$k/maps " +
                               d + "/maps; cp /proc/$k/status " + d +
                               "/status; "
                               "ls " +
                               d + "/frames | tail -n 2 > " + d +
                               "/last; "
                               "XDG_PICTURES_DIR=" +
                               d +
                               "/shot weston-screenshooter; kill -CONT $k; kill $k; wait $k; echo stopped";
    const CommandResult r = inSession(scale, d, script);
    ASSERT_NE(r.status, NoCompositor) << "no compositor: " << slurp(d + "/session/weston.log");
    ASSERT_NE(r.output.find("stopped"), std::string::npos) << r.output;

    const std::string maps = slurp(d + "/maps");
    for (const char* gl : {"libGL", "libEGL", "libvulkan", "dri.so"})
        EXPECT_EQ(maps.find(gl), std::string::npos) << gl << " is loaded";
    const std::string status = slurp(d + "/status");
    const auto figure = [&](const char* name) {
        const size_t at = status.find(name);
        return at == std::string::npos ? -1L : std::stol(status.substr(at + std::strlen(name)));
    };
    EXPECT_LE(figure("Threads:"), 6);
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own memory would count
    EXPECT_GT(figure("VmHWM:"), 0);
    EXPECT_LT(figure("VmHWM:"), 64L * 1024) << "kB at the peak";
#endif

    std::string shot;
    for (const auto& entry : std::filesystem::directory_iterator(d + "/shot")) shot = entry.path();
    const Picture screen = readPicture(shot);
    ASSERT_FALSE(screen.pixels.empty()) << "no screenshot: " << shot << " " << slurp(shot).size() << r.output;
    std::istringstream last(slurp(d + "/last"));
    bool found = false;
    for (std::string name; std::getline(last, name);)
        found = found || shows(screen, readPicture(d + "/frames/" + name), uint32_t(scale));
    EXPECT_TRUE(found) << "the screen (" << shot << ") shows neither of the last frames "
                       << slurp(d + "/last");
}

INSTANTIATE_TEST_SUITE_P(Scale, OnWayland, testing::Values(1, 2));

} // namespace
} // namespace kax
