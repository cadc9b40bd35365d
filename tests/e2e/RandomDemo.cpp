// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-random-demo SEED FRAMES ARCHIVE OUT: writes a demo of random input for the soak run. Every
// start value (seed, depth, keys, table bytes, held keys, pointer) and every frame's events come from
// SEED, weighted towards what a player does (moving, shooting, the game keys, typing a name) with
// now and then what a player rarely does (keys without a meaning, points far off the screen, long
// stalls, the focus lost and back, the full-screen switch).

#include "app/Demo.h"
#include "platform/window/VirtualKeys.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace kax {
namespace {

// The keys a player presses, each as likely as the others.
constexpr uint8_t PlayerKeys[] = {VkSpace, VkLeft, VkRight, VkUp,   VkDown, VkReturn, VkBack,   VkPrior,
                                  VkNext,  VkHome, VkEnd,   VkF2,   'P',    VkPause,  'A',      'K',
                                  'X',     '0',    '7',     VkOem1, VkOem3, VkShift,  VkDelete, VkTab};

class RandomInput {
public:
    explicit RandomInput(uint32_t seed) : random_(seed) {}

    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }
    bool chance(uint32_t perThousand) { return below(1000) < perThousand; }

    int32_t coordinate(int32_t size) {
        if (chance(20)) return int32_t(random_()); // anywhere at all
        return int32_t(below(uint32_t(size) + 40)) - 20;
    }

    uint8_t key() {
        if (chance(30)) return uint8_t(below(256));
        if (chance(5)) return VkEscape;
        return PlayerKeys[below(sizeof PlayerKeys)];
    }

    uint32_t elapsedMs() {
        if (chance(3)) return 1000 + below(5000);
        if (chance(50)) return below(120);
        return 15 + below(4);
    }

    DemoInputState state() {
        DemoInputState s;
        for (uint32_t& word : s.keyDown) word = chance(100) ? uint32_t(random_()) : 0;
        s.pointerX = coordinate(640);
        s.pointerY = coordinate(480);
        return s;
    }

private:
    std::mt19937 random_;
};

void writeFrame(DemoWriter& writer, RandomInput& in) {
    if (in.chance(250)) writer.event({WindowEvent::MouseMove, 0, 0, in.coordinate(640), in.coordinate(480)});
    if (in.chance(60)) {
        const uint8_t button = in.chance(800) ? 0 : uint8_t(1 + in.below(2));
        const int32_t x = in.coordinate(640), y = in.coordinate(480);
        writer.event({WindowEvent::MouseButtonDown, 0, button, x, y});
        if (in.chance(900)) writer.event({WindowEvent::MouseButtonUp, 0, button, x, y});
    }
    if (in.chance(40)) {
        const uint8_t vk = in.key();
        writer.event({WindowEvent::KeyDown, vk});
        if (in.chance(850)) writer.event({WindowEvent::KeyUp, vk});
    }
    if (in.chance(1)) { // Alt+Enter
        writer.event({WindowEvent::KeyDown, VkMenu});
        writer.event({WindowEvent::KeyDown, VkReturn});
        writer.event({WindowEvent::KeyUp, VkReturn});
        writer.event({WindowEvent::KeyUp, VkMenu});
    }
    if (in.chance(2)) {
        writer.event({WindowEvent::FocusLost});
        writer.endFrame(in.elapsedMs());
        writer.event({WindowEvent::FocusGained});
        writer.inputState(in.state());
    }
    writer.endFrame(in.elapsedMs());
}

} // namespace
} // namespace kax

int main(int argc, char** argv) {
    using namespace kax;
    if (argc != 5) {
        std::fputs("usage: kax-random-demo SEED FRAMES ARCHIVE OUT\n", stderr);
        return 2;
    }
    const auto seed = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const auto frames = uint32_t(std::strtoul(argv[2], nullptr, 10));
    RandomInput in(seed);
    DemoStart start;
    start.seed = uint32_t(in.below(0xFFFFFFFFu));
    start.colourDepth = (const uint32_t[]){16, 24, 32}[in.below(3)];
    for (uint8_t& k : start.gameKeys) k = in.chance(700) ? PlayerKeys[in.below(3)] : uint8_t(in.below(256));
    if (in.chance(500)) {
        start.highscoreRows.resize(200);
        for (uint8_t& b : start.highscoreRows) b = uint8_t(in.below(256));
    }
    if (!identifyArchives(start, {argv[3]})) {
        std::fprintf(stderr, "kax-random-demo: %s cannot be read\n", argv[3]);
        return 1;
    }
    start.input = in.state();
    DemoWriter writer;
    if (const Result<> opened = writer.open(argv[4], start); !opened) {
        std::fprintf(stderr, "kax-random-demo: %s: %s\n", argv[4], opened.reason().c_str());
        return 1;
    }
    for (uint32_t i = 0; i < frames; ++i) writeFrame(writer, in);
    writer.close();
    return 0;
}
