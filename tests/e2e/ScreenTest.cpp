// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a screen of the test's own: a Wayland compositor at scale 1 and 2 (wayland-session.sh,
// in a window) and an X display under evilwm and openbox (x11-session.sh, full screen at 1280 x 1024,
// so twice the frame's size). The end-to-end game replays to its score, and what the screen shows is
// the frame the game drew, each pixel a sharp block of the scale, by the game's own presenter with no
// GL library loaded, within its memory and threads.

#include "graphics/PngReader.h"
#include "storage/DataSource.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace kax {
namespace {

const std::string Demo = std::string(KAX_SOURCE_DIR) + "/tests/e2e/data/game.dem";
const std::string Game = std::string(KAX_BIN_DIR) + "/kax";
constexpr int NoScreen = 77; // the session scripts' status when no screen could be started

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Screen {
    const char* name;
    const char* session; // the script in tests/e2e and its first argument
    const char* argument;
    const char* windowOption; // how the game is started on it
    const char* screenshot;   // the command that writes the screen into the folder $shots
    uint32_t scale;           // picture pixels per frame pixel
};

const Screen Screens[] = {
    {"Wayland1", "wayland-session.sh", "1", "--window", "XDG_PICTURES_DIR=$shots weston-screenshooter", 1},
    {"Wayland2", "wayland-session.sh", "2", "--window", "XDG_PICTURES_DIR=$shots weston-screenshooter", 2},
    {"Evilwm", "x11-session.sh", "evilwm", "", "import -window root PNG24:$shots/screen.png", 2},
    {"Openbox", "x11-session.sh", "openbox", "", "import -window root PNG24:$shots/screen.png", 2},
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

CommandResult inSession(const Screen& screen, const std::string& dir, const std::string& script) {
    return runCommand("'" KAX_SOURCE_DIR "/tests/e2e/" + std::string(screen.session) + "' " +
                      screen.argument + " '" + dir + "/session' '" + script + "' 2>&1");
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
// Whether the screen shows the frame with its top left pixel at (left, top), each frame pixel a
// block of scale x scale screen pixels; every step-th frame pixel is compared, or each with step 1.
bool showsAt(const Picture& screen, const Picture& frame, uint32_t left, uint32_t top, uint32_t scale,
             uint32_t step) {
    if (left + frame.width * scale > screen.width || top + frame.height * scale > screen.height) return false;
    const uint32_t pixels = frame.width * frame.height;
    for (uint32_t i = 0; i < pixels; i += step) {
        const uint32_t x = i % frame.width, y = i / frame.width;
        for (uint32_t dy = 0; dy < scale; ++dy)
            for (uint32_t dx = 0; dx < scale; ++dx)
                if (screen.at(left + x * scale + dx, top + y * scale + dy) != frame.at(x, y)) return false;
    }
    return true;
}

// Whether the frame is anywhere on the screen, sharply scaled: a sparse comparison finds the place.
bool shows(const Picture& screen, const Picture& frame, uint32_t scale) {
    if (frame.pixels.empty() || screen.pixels.empty()) return false;
    for (uint32_t top = 0; top + frame.height * scale <= screen.height; ++top)
        for (uint32_t left = 0; left + frame.width * scale <= screen.width; ++left)
            if (screen.at(left, top) == frame.at(0, 0) && showsAt(screen, frame, left, top, scale, 997) &&
                showsAt(screen, frame, left, top, scale, 1))
                return true;
    return false;
}

class OnScreen : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        if (runCommand("command -v weston >/dev/null && command -v Xvfb >/dev/null && "
                       "command -v weston-screenshooter >/dev/null && command -v import >/dev/null && "
                       "command -v evilwm >/dev/null && command -v openbox >/dev/null && command -v xprop "
                       ">/dev/null")
                .status != 0)
            GTEST_SKIP() << "weston, Xvfb, ImageMagick, evilwm, openbox or xprop is not installed";
    }
    TempDir dir;
};

// The start of the game on the screen: its language, its way to the screen, its settings file.
std::string gameOn(const Screen& screen, const std::string& dir) {
    return "XDG_CONFIG_HOME=" + dir + " SDL_AUDIODRIVER=dummy " + Game + " --language de " +
           screen.windowOption + " --renderer cpu --settings " + dir + "/settings.reg --replay " + Demo;
}

TEST_P(OnScreen, TheGameReplaysToItsScore) {
    const std::string d = dir.path();
    const CommandResult r = inSession(GetParam(), d, gameOn(GetParam(), d) + " --timedemo");
    ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream expected(slurp(std::string(KAX_SOURCE_DIR) + "/tests/e2e/data/expected.txt"));
    std::string scoreLine;
    for (std::string line; std::getline(expected, line);)
        if (line.rfind("score ", 0) == 0) scoreLine = line;
    ASSERT_FALSE(scoreLine.empty());
    EXPECT_NE(r.output.find(scoreLine + "\n"), std::string::npos) << r.output;
}

// The replay is stopped once enough frames are out (and on Wayland its buffers are there); the screen
// then shows one of the last two frames written on X11, where a frame is on the screen when it is
// out, and one of those written on Wayland, whose compositor shows a buffer at its own next repaint,
// which a busy machine puts off by a few frames.
TEST_P(OnScreen, TheScreenShowsTheFrameSharplyWithoutGl) {
    const Screen& on = GetParam();
    const std::string d = dir.path();
    std::filesystem::create_directories(d + "/frames");
    std::filesystem::create_directories(d + "/shot");
    // On X11 the replay runs as fast as it goes into the game (frame 600, the panorama moving); on
    // Wayland, where such a frame may find no buffer free, at its pace to the opening's frame 40.
    const bool wayland = std::string(on.session) == "wayland-session.sh";
    const std::string shown = std::string("[ -e ") + d +
                              (wayland ? "/frames/frame-000040.png ]" : "/frames/frame-000600.png ]") +
                              (wayland ? " && grep -q kax-frame /proc/$k/maps" : "");
    const std::string script =
        "shots=" + d + "/shot; " + gameOn(on, d) + (wayland ? "" : " --timedemo") + " --frames-out " + d +
        "/frames --every 1 >/dev/null & k=$!; until " + shown +
        "; do kill -0 $k 2>/dev/null || exit 4; sleep 0.01; done; kill -STOP $k; cp /proc/$k/maps " + d +
        "/maps; cp /proc/$k/status " + d + "/status; ls " + d + "/frames" + (wayland ? "" : " | tail -n 2") +
        " > " + d + "/last; " + on.screenshot + "; kill -CONT $k; kill $k; wait $k; echo stopped";
    const CommandResult r = inSession(on, d, script);
    ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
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
        found = found || shows(screen, readPicture(d + "/frames/" + name), on.scale);
    EXPECT_TRUE(found) << "the screen (" << shot << ") shows none of the frames " << slurp(d + "/last");
}

// Alt+Enter to full screen and back on X11, once through the window manager's full-screen state and
// once by the window that covers the desktop where the manager names no such state (the state struck
// from the list the manager gives, as when the manager started after the window). After each switch
// the window is in its place (full screen at (0, 0), back where it opened, give or take a frame's
// pixel), the screen shows the picture the game drew (F12 saves it) there, and the pointer stays
// over the frame pixel it was over (100, 50), which full screen shows at twice the size 32 rows down.
// Each step waits for the window's new width and then for the pointer; the limit only ends a wait
// that would never end.
const char* const AltEnterScript = R"(
if [ "$way" = covering ]; then
  list=$(xprop -root _NET_SUPPORTED | sed 's/^[^=]*= //; s/, /,/g; s/_NET_WM_STATE_FULLSCREEN,\{0,1\}//; s/,$//')
  xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED "$list"
fi
XDG_PICTURES_DIR=$d/shots XDG_CONFIG_HOME=$d SDL_AUDIODRIVER=dummy $game --language de --window \
  --settings $d/settings.reg >/dev/null 2>&1 & k=$!
w=$(xdotool search --sync --pid $k | head -1)
until xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done
# The window's place and size and the pointer's place in it: X Y WIDTH HEIGHT PX,PY
place() {
  eval $(xdotool getmouselocation --shell)
  xwininfo -id $w | awk -v x=$X -v y=$Y '/Absolute upper-left X/ {ax = $4} /Absolute upper-left Y/ {ay = $4}
    /Width/ {w = $2} /Height/ {print ax, ay, w, $2, x - ax "," y - ay}'
}
settle() {
  n=0
  until place | awk '{print $3, $5}' | grep -qx "$1" || [ $n -gt 200 ]; do sleep 0.05; n=$((n + 1)); done
  place
}
# The screen and the pictures of two F12s: the second is saved once the first is on the screen.
shoot() {
  for n in 1 2; do
    xdotool key F12
    until [ $(ls $d/shots/kax 2>/dev/null | wc -l) -ge $n ]; do kill -0 $k || exit 4; sleep 0.02; done
  done
  kill -STOP $k; import -window root PNG24:$d/screen-$1.png; kill -CONT $k
  mkdir $d/frames-$1 && mv $d/shots/kax/* $d/frames-$1/
}
xdotool windowfocus --sync $w mousemove --sync --window $w 100 50
settle "640 100,50"; shoot 0
xdotool key alt+Return; settle "1280 201,133"; shoot 1
xdotool key alt+Return; settle "640 100,50"; shoot 2
kill $k; wait $k
)";

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    std::string pointer;
};

TEST_P(OnScreen, AltEnterThereAndBackKeepsThePlacesOfWindowPictureAndPointer) {
    const Screen& on = GetParam();
    if (std::string(on.session) != "x11-session.sh")
        GTEST_SKIP() << "no program moves the pointer or its window on Wayland";
    for (const char* way : {"state", "covering"}) {
        SCOPED_TRACE(way);
        TempDir run;
        const std::string d = run.path();
        std::ofstream(d + "/altenter.sh") << "d=" << d << " game=" << Game << " way=" << way << "\n"
                                          << AltEnterScript;
        const CommandResult r = inSession(on, d, "sh " + d + "/altenter.sh");
        ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
        std::istringstream lines(r.output);
        std::vector<WindowPlace> places;
        for (WindowPlace p; lines >> p.x >> p.y >> p.width >> p.height >> p.pointer;) places.push_back(p);
        ASSERT_EQ(places.size(), 3u) << r.output;
        const WindowPlace &opened = places[0], &full = places[1], &back = places[2];
        EXPECT_EQ(opened.width, 640);
        EXPECT_EQ(opened.pointer, "100,50");
        EXPECT_EQ(full.x, 0);
        EXPECT_EQ(full.y, 0);
        EXPECT_EQ(full.width, 1280);
        EXPECT_EQ(full.height, 1024);
        EXPECT_EQ(full.pointer, "201,133");
        EXPECT_EQ(back.width, 640);
        EXPECT_EQ(back.height, 480);
        EXPECT_LE(std::abs(back.x - opened.x), 1) << r.output;
        EXPECT_LE(std::abs(back.y - opened.y), 1) << r.output;
        EXPECT_EQ(back.pointer, "100,50");
        for (size_t step = 0; step < places.size(); ++step) {
            const Picture screen = readPicture(d + "/screen-" + std::to_string(step) + ".png");
            const bool isFull = step == 1;
            const uint32_t left = isFull ? 0 : uint32_t(places[step].x);
            const uint32_t top = isFull ? (1024 - 480 * on.scale) / 2 : uint32_t(places[step].y);
            bool found = false;
            for (const auto& frame :
                 std::filesystem::directory_iterator(d + "/frames-" + std::to_string(step)))
                found =
                    found || showsAt(screen, readPicture(frame.path()), left, top, isFull ? on.scale : 1, 1);
            EXPECT_TRUE(found) << "step " << step << ": the screen does not show the game's picture at ("
                               << left << ", " << top << ")";
        }
    }
}

// On an X desktop with a scale the window opens at its density, 640 x 480 picture pixels each a
// block of real ones.
TEST_P(OnScreen, AWindowOpensAtTheDesktopsScaleOnX11) {
    const Screen& on = GetParam();
    if (std::string(on.session) != "x11-session.sh") GTEST_SKIP() << "Wayland gives the scale itself";
    const std::string d = dir.path();
    const std::string script =
        "GDK_SCALE=2 XDG_CONFIG_HOME=" + d + " SDL_AUDIODRIVER=dummy " + Game +
        " --language de --window --settings " + d +
        "/settings.reg >/dev/null 2>&1 & k=$!; w=$(xdotool search --sync --pid $k | head -1); "
        "until xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done; "
        "xwininfo -id $w | awk \"/Width/ {w=\\$2} /Height/ {print w \\\"x\\\" \\$2}\"; kill $k; wait $k";
    const CommandResult r = inSession(on, d, script);
    ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
    EXPECT_EQ(r.output, "1280x960\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, OnScreen, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kax
