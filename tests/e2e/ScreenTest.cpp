// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a screen of the test's own: a Wayland compositor at scale 1 and 2 (wayland-session.sh,
// in a window), one at the fractional scale 1.5 (sway-session.sh) and an X display under evilwm and openbox
// (x11-session.sh, full screen at 1280 x 1024, so twice the frame's size). The end-to-end game replays to its
// score, and what the screen shows is the frame the game drew, each pixel a sharp block of the scale, by the
// game's own presenter with no GL library loaded, within its memory and threads. Alt+Enter there and back
// keeps the window, the picture and the pointer in their places.

#include "app/Demo.h"
#include "graphics/PngReader.h"
#include "storage/DataSource.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <algorithm>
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
    // At 1.5 sway's window without a border covers the output: 1280 x 720, 1920 x 1080 real pixels
    // that hold the picture twice.
    {"Sway15", "sway-session.sh", "1.5", "--window", "grim $shots/screen.png", 2},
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

struct Place {
    int32_t left = -1, top = -1; // -1: nowhere
    bool found() const { return left >= 0; }
};

// Where the screen shows the frame, sharply scaled: a sparse comparison finds the place.
Place placeOf(const Picture& screen, const Picture& frame, uint32_t scale) {
    if (frame.pixels.empty() || screen.pixels.empty()) return {};
    for (uint32_t top = 0; top + frame.height * scale <= screen.height; ++top)
        for (uint32_t left = 0; left + frame.width * scale <= screen.width; ++left)
            if (screen.at(left, top) == frame.at(0, 0) && showsAt(screen, frame, left, top, scale, 997) &&
                showsAt(screen, frame, left, top, scale, 1))
                return {int32_t(left), int32_t(top)};
    return {};
}

bool shows(const Picture& screen, const Picture& frame, uint32_t scale) {
    return placeOf(screen, frame, scale).found();
}

// The one picture a screenshot command wrote into the folder.
Picture screenshotIn(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        return readPicture(entry.path());
    return {};
}

// The pictures the game saved (F12) into the folder.
std::vector<Picture> savedIn(const std::string& folder) {
    std::vector<Picture> frames;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        frames.push_back(readPicture(entry.path()));
    return frames;
}

class OnScreen : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        if (runCommand("command -v weston >/dev/null && command -v Xvfb >/dev/null && "
                       "command -v weston-screenshooter >/dev/null && command -v import >/dev/null && "
                       "command -v evilwm >/dev/null && command -v openbox >/dev/null && command -v xprop "
                       ">/dev/null && command -v xdotool "
                       ">/dev/null")
                .status != 0)
            GTEST_SKIP() << "weston, Xvfb, ImageMagick, evilwm, openbox, xprop or xdotool is not installed";
        if (std::string(GetParam().session) == "sway-session.sh" &&
            runCommand("command -v sway >/dev/null && command -v grim >/dev/null").status != 0)
            GTEST_SKIP() << "sway or grim is not installed";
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
// then shows one of the last two frames on X11, where a frame is on the screen when it is out, and
// one of those written on Wayland, whose compositor shows a buffer at its own next repaint, which a
// busy machine puts off by a few frames.
TEST_P(OnScreen, TheScreenShowsTheFrameSharplyWithoutGl) {
    const Screen& on = GetParam();
    const std::string d = dir.path();
    std::filesystem::create_directories(d + "/frames");
    std::filesystem::create_directories(d + "/shot");
    // On X11 the replay runs as fast as it goes into the game (frame 600, the panorama moving); on
    // Wayland, where such a frame may find no buffer free, at its pace to the opening's frame 40.
    const bool wayland = std::string(on.session) != "x11-session.sh";
    const std::string shown = std::string("[ -e ") + d +
                              (wayland ? "/frames/frame-000040.png ]" : "/frames/frame-000600.png ]") +
                              (wayland ? " && grep -q kax-frame /proc/$k/maps" : "");
    // A frame is written once it is shown: stopped, the game may have shown one more than it wrote,
    // which it writes when it goes on (frame-000001.png is the first).
    const std::string script =
        "shots=" + d + "/shot; " + gameOn(on, d) + (wayland ? "" : " --timedemo") + " --frames-out " + d +
        "/frames --every 1 >/dev/null & k=$!; until " + shown +
        "; do kill -0 $k 2>/dev/null || exit 4; sleep 0.01; done; kill -STOP $k; cp /proc/$k/maps " + d +
        "/maps; cp /proc/$k/status " + d + "/status; " + on.screenshot + "; n=$(ls " + d +
        "/frames | tail -n 1 | sed \"s/[^0-9]//g; s/^0*//\"); kill -CONT $k; until [ -e " + d +
        "/frames/$(printf frame-%06d.png $((n + 1))) ]; do kill -0 $k 2>/dev/null || exit 4; sleep 0.01; "
        "done; "
        "ls " +
        d + "/frames | head -n $((n + 1))" + (wayland ? "" : " | tail -n 2") + " > " + d +
        "/last; kill $k; wait $k; echo stopped";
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

// What the Alt+Enter tests' scripts share. shoot STEP [EARLIER]: F12 twice (the second picture is
// saved once the first is on the screen) until the two pictures are alike (the hub, at rest) and,
// given an earlier step, unlike that step's (the game's pointer has moved since); then the screen
// into $d/screen-STEP and the pictures into $d/frames-STEP. Each wait ends once what it waits for is
// there; the limits only end a wait that would never end.
const char* const ShootScript = R"sh(
shoot() {
  tries=0
  while [ $tries -lt 100 ]; do
    tries=$((tries + 1))
    rm -rf $d/shots/kax
    for n in 1 2; do
      xdotool key F12
      until [ $(ls $d/shots/kax 2>/dev/null | wc -l) -ge $n ]; do kill -0 $k || exit 4; sleep 0.02; done
    done
    first=$(ls -d $d/shots/kax/* | head -1) second=$(ls -d $d/shots/kax/* | tail -1)
    cmp -s $first $second || continue
    [ -z "$2" ] || ! cmp -s $second $(ls -d $d/frames-$2/* | head -1) || continue
    break
  done
  shots=$d/screen-$1; mkdir $shots
  eval "$screenshot"
  mv $d/shots/kax $d/frames-$1
}
)sh";

// Alt+Enter to full screen and back on X11, once through the window manager's full-screen state and
// once by the window that covers the desktop where the manager names no such state (the state struck
// from the list the manager gives, as when the manager started after the window). After each switch
// the window is in its place (full screen at (0, 0), back where it opened, give or take a frame's
// pixel), the screen shows the picture the game drew there, and the pointer stays over the frame
// pixel it was over (100, 50), which full screen shows at twice the size 32 rows down.
const char* const X11AltEnterScript = R"sh(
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
# Waits for the window's width and the pointer's place ("WIDTH PX,PY").
settle() {
  n=0
  until place | awk '{print $3, $5}' | grep -qx "$1" || [ $n -gt 200 ]; do sleep 0.05; n=$((n + 1)); done
  place
}
xdotool windowfocus --sync $w mousemove --sync --window $w 100 50
settle "640 100,50"; shoot 0
xdotool key alt+Return; settle "1280 201,133"; shoot 1
xdotool key alt+Return; settle "640 100,50"; shoot 2
kill $k; wait $k
)sh";

// Writes the script with its settings in front into the folder and runs it in the screen's session.
CommandResult runScript(const Screen& on, const std::string& d, const std::string& settings,
                        const char* script) {
    std::ofstream(d + "/script.sh") << "d=" << d << " game=" << Game << " screenshot='" << on.screenshot
                                    << "' " << settings << "\n"
                                    << ShootScript << script;
    return inSession(on, d, "sh " + d + "/script.sh");
}

// Whether the screen of the step shows one of the pictures the game saved then at (left, top).
bool showsSavedAt(const std::string& d, int step, uint32_t left, uint32_t top, uint32_t scale) {
    const Picture screen = screenshotIn(d + "/screen-" + std::to_string(step));
    for (const Picture& frame : savedIn(d + "/frames-" + std::to_string(step)))
        if (showsAt(screen, frame, left, top, scale, 1)) return true;
    return false;
}

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    std::string pointer;
};

TEST_P(OnScreen, AltEnterThereAndBackKeepsThePlacesOfWindowPictureAndPointerOnX11) {
    const Screen& on = GetParam();
    if (std::string(on.session) != "x11-session.sh") GTEST_SKIP() << "an X11 test";
    for (const char* way : {"state", "covering"}) {
        SCOPED_TRACE(way);
        TempDir run;
        const std::string d = run.path();
        const CommandResult r = runScript(on, d, std::string("way=") + way, X11AltEnterScript);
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
        for (int step : {0, 2})
            EXPECT_TRUE(
                showsSavedAt(d, step, uint32_t(places[size_t(step)].x), uint32_t(places[size_t(step)].y), 1))
                << "step " << step << ": the game's picture is not at the window's place";
        EXPECT_TRUE(showsSavedAt(d, 1, 0, (1024 - 480 * on.scale) / 2, on.scale))
            << "the game's picture is not in the middle of the screen";
    }
}

// Alt+Enter there and back on Wayland at scale 2, with the pointer moved over weston's window on the
// X display (weston follows the X pointer from where it entered its window: out of it, then in).
// After each switch the game's buffers have the new size, the screen shows the picture the game drew
// where it belongs (full screen at three times the size in the middle of the 2048 x 1536 output,
// back at the window's first place), and the game's pointer (as its run records it) is over the
// frame pixel under the real pointer, in the window at twice the size wherever weston put it.
const char* const WaylandAltEnterScript = R"sh(
XDG_PICTURES_DIR=$d/shots XDG_CONFIG_HOME=$d SDL_AUDIODRIVER=dummy $game --language de --window \
  --renderer cpu --settings $d/settings.reg --record $d/run.dem >/dev/null 2>&1 & k=$!
until grep -q kax-frame /proc/$k/maps; do kill -0 $k || exit 4; sleep 0.05; done
export DISPLAY=:$(cat $d/session/display)
# The sizes of the game's frame buffers in bytes, once the buffers have the size asked for.
settle() {
  n=0
  until [ "$(buffers)" = "$1" ] || [ $n -gt 200 ]; do sleep 0.05; n=$((n + 1)); done
  buffers
}
buffers() {
  grep kax-frame /proc/$k/maps | while read range rest; do echo $((0x${range#*-} - 0x${range%-*})); done | sort -u
}
xdotool key space
xdotool mousemove 2500 2000 mousemove 900 700; shoot pointer
xdotool mousemove 1102 902; settle 4915200; shoot 0
xdotool key alt+Return; settle 12582912; shoot 1 0
xdotool key alt+Return; settle 4915200; shoot 2 1
kill $k; wait $k
)sh";

// The frame pixels the game's pointer went to (moved, or placed where it entered the window), per
// part of the run between two Alt+Enters.
std::vector<std::vector<std::pair<int32_t, int32_t>>> pointerPlacesByMode(const std::string& run) {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> parts(1);
    DemoReader reader;
    if (!reader.open(run)) return {};
    for (DemoFrame frame; reader.nextFrame(frame);)
        for (const DemoItem& item : frame.items) {
            if (item.isState) continue;
            if (item.event.type == WindowEvent::KeyDown && item.event.vk == 0x0d) parts.emplace_back();
            if (item.event.type == WindowEvent::MouseMove || item.event.type == WindowEvent::PointerPlaced)
                parts.back().emplace_back(item.event.x, item.event.y);
        }
    return parts;
}

TEST_P(OnScreen, AltEnterThereAndBackShowsThePictureAndFollowsThePointerOnWayland) {
    const Screen& on = GetParam();
    if (std::string(on.session) != "wayland-session.sh" || on.scale != 2)
        GTEST_SKIP() << "a Wayland test at scale 2";
    const std::string d = dir.path();
    const CommandResult r = runScript(on, d, "", WaylandAltEnterScript);
    ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
    EXPECT_EQ(r.output, "4915200\n12582912\n4915200\n") << "the buffers' sizes: 1280 x 960, 2048 x 1536";

    const std::vector<Picture> saved = savedIn(d + "/frames-0");
    ASSERT_FALSE(saved.empty());
    const Place window = placeOf(screenshotIn(d + "/screen-0"), saved.front(), 2);
    ASSERT_TRUE(window.found()) << "the window does not show the game's picture sharply at twice its size";
    EXPECT_TRUE(showsSavedAt(d, 1, 64, 48, 3))
        << "full screen does not show the picture at three times its size";
    EXPECT_TRUE(showsSavedAt(d, 2, uint32_t(window.left), uint32_t(window.top), 2))
        << "back in the window the picture is not where it was";

    using Pixel = std::pair<int32_t, int32_t>;
    const auto inWindow = [&](int32_t x, int32_t y) {
        return Pixel{(x - window.left) / 2, (y - window.top) / 2};
    };
    const auto parts = pointerPlacesByMode(d + "/run.dem");
    ASSERT_EQ(parts.size(), 3u) << "two Alt+Enters";
    ASSERT_FALSE(parts[0].empty() || parts[1].empty() || parts[2].empty())
        << "pointer moves per part: " << parts[0].size() << " " << parts[1].size() << " " << parts[2].size();
    EXPECT_TRUE(std::find(parts[0].begin(), parts[0].end(), inWindow(900, 700)) != parts[0].end())
        << "no pointer at the frame pixel under the first place";
    EXPECT_EQ(parts[0].back(), inWindow(1102, 902));
    EXPECT_EQ(parts[1].back(), Pixel((1102 - 64) / 3, (902 - 48) / 3));
    EXPECT_EQ(parts[2].back(), inWindow(1102, 902));
}

// SIGTERM ends a game whose window the window manager never shows (the manager stopped here, as one
// that lost the map request), where SDL waits for the window with no end; during play it is still
// the quit the game ends on in order (status 0). The limit only ends a wait that would never end.
const char* const TermScript = R"sh(
game="$game --language de --window --settings $d/settings.reg"
kill -STOP $WM_PID
XDG_CONFIG_HOME=$d SDL_AUDIODRIVER=dummy $game >/dev/null 2>&1 & k=$!
xdotool search --sync --pid $k >/dev/null
kill -TERM $k
n=0
while kill -0 $k 2>/dev/null && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done
kill -0 $k 2>/dev/null && { echo still waiting; kill -KILL $k; }
wait $k; echo status $?
kill -CONT $WM_PID
XDG_CONFIG_HOME=$d SDL_AUDIODRIVER=dummy $game >/dev/null 2>&1 & k=$!
w=$(xdotool search --sync --pid $k | head -1)
until xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done
kill -TERM $k; wait $k; echo status $?
)sh";

TEST_P(OnScreen, SigtermEndsTheGameAlsoWhileItsWindowWaitsForTheManager) {
    const Screen& on = GetParam();
    if (std::string(on.session) != "x11-session.sh") GTEST_SKIP() << "an X11 test";
    const CommandResult r = runScript(on, dir.path(), "", TermScript);
    ASSERT_NE(r.status, NoScreen) << "no screen: " << r.output;
    EXPECT_EQ(r.output, "status 143\nstatus 0\n");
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
