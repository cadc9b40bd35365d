// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys become the game's virtual keys; text becomes code page 1252 and back.

#include "platform/system/Text.h"
#include "platform/window/Events.h"
#include "platform/window/PictureMapping.h"
#include "platform/window/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(VirtualKeys, FollowTheKeycode) {
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        uint8_t vk;
        uint8_t character;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', 'A'},
        {SDLK_z, SDL_SCANCODE_Y, 'Z', 'Z'}, // German layout: Z where the US key has Y
        {SDLK_7, SDL_SCANCODE_7, '7', '7'},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VkSpace, ' '},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VkLeft, 0},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VkRight, 0},
        {SDLK_UP, SDL_SCANCODE_UP, VkUp, 0},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VkNext, 0},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VkEscape, 0},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, VkPause, 0},
        {SDLK_F1, SDL_SCANCODE_F1, VkF1, 0},
        {SDLK_F2, SDL_SCANCODE_F2, VkF2, 0},
        {SDLK_F12, SDL_SCANCODE_F12, VkF12, 0},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VkShift, 0},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VkReturn, 0},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VkBack, 0},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, VkNumpad0 + 4, '4'},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VkOemMinus, '-'},
        {0xE4, SDL_SCANCODE_APOSTROPHE, VkOem7, 0xC4}, // "ä" on a German keyboard gives "Ä"
        {0xDF, SDL_SCANCODE_MINUS, VkOemMinus, 0xDF},  // "ß" has no capital in the code page
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, VkNone, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(virtualKeyFromSdl(c.keycode, c.scancode), c.vk) << c.keycode;
        EXPECT_EQ(vkToChar(c.vk), c.character) << c.keycode;
    }
}

TEST(Events, ReleasesMadeUpAtFocusLossNeverReachTheGame) {
    using E = WindowEvent;
    std::vector<E> events = {{E::KeyDown, VkLeft}, {E::KeyUp, VkLeft}, {E::KeyUp, VkSpace},
                             {E::FocusLost},       {E::FocusGained},   {E::KeyUp, VkRight}};
    dropReleasesBeforeFocusLoss(events);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, E::KeyDown);
    EXPECT_EQ(events[1].type, E::FocusLost);
    EXPECT_EQ(events[3].type, E::KeyUp); // a release after the focus came back is real
}

TEST(Events, InjectedEventsKeepTheirOrderWithThePostedQuit) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    EventPump pump;
    pump.inject({WindowEvent::KeyDown, VkSpace});
    pump.postQuit();
    pump.inject({WindowEvent::MouseMove, 0, 0, 10, 20});
    const auto& events = pump.poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, WindowEvent::KeyDown);
    EXPECT_EQ(events[1].type, WindowEvent::Quit);
    EXPECT_EQ(events[2].x, 10);
    EXPECT_TRUE(pump.poll().empty());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The wheel turns in notches, away from the player positive, whatever way the system flips it.
TEST(Events, TheWheelArrivesAsNotches) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    EventPump pump;
    auto push = [](int32_t x, int32_t y, uint32_t direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.direction = direction;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    push(0, -2, SDL_MOUSEWHEEL_NORMAL);
    push(0, 1, SDL_MOUSEWHEEL_FLIPPED);
    push(3, 0, SDL_MOUSEWHEEL_NORMAL); // sideways: nothing for the game
    const auto& events = pump.poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEvent::MouseWheel);
    EXPECT_EQ(events[0].y, -2);
    EXPECT_EQ(events[1].y, -1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The player's motions move the pointer; its first report over the window (no relative motion: the
// window appeared or changed under it) and the motions of SDL and of the program putting it back after a
// change of the window's mode only place it.
TEST(Events, OnlyThePlayersMotionsAreMoves) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("motions", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    PictureMapping mapping{0, 0, 640, 480, 640, 480, 640, 480, 640, 480};
    mapping.pointerHeld = mapping.pointerPut = mapping.putUnseen = true;
    mapping.putX = 100;
    mapping.putY = 50;
    mapping.restoreUnseen = true; // SDL's own put back to the place before the switch
    mapping.restoreX = 2;
    mapping.restoreY = 240;
    setPictureMapping(window, &mapping);
    EventPump pump;
    auto push = [&](int32_t x, int32_t y, int32_t xrel, int32_t yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    push(300, 200, 0, 0);     // the first report
    push(2, 240, -298, 40);   // SDL puts it back
    push(100, 50, -98, -190); // the program puts it back
    push(101, 50, 1, 0);      // the player moves it
    push(100, 50, -1, 0);     // and back
    std::vector<WindowEvent::Type> types;
    for (const WindowEvent& e : pump.poll()) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<WindowEvent::Type>{WindowEvent::PointerPlaced, WindowEvent::PointerPlaced,
                                                     WindowEvent::PointerPlaced, WindowEvent::MouseMove,
                                                     WindowEvent::MouseMove}));
    setPictureMapping(window, nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Text, CodePage1252AndUtf8) {
    const std::string title = "Oberfl\xE4"
                              "chendiagramm Kax";
    EXPECT_EQ(cp1252ToUtf8(title), "Oberfl\xC3\xA4"
                                   "chendiagramm Kax");
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(title)), title);
    EXPECT_EQ(cp1252ToUtf8("\x80\x9F"), "\xE2\x82\xAC\xC5\xB8");           // euro sign, Y with diaeresis
    EXPECT_EQ(utf8ToCp1252("\xE2\x82\xAC \xE4\xB8\xAD \xC3"), "\x80 ? ?"); // no CJK; a cut sequence
}

// Data texts get their number without being read as a printf format.
TEST(Text, WithNumberReplacesOnlyTheFirstDirective) {
    const struct {
        const char* text;
        int64_t number;
        const char* expected;
    } cases[] = {
        {"Dein Ergebnis: %d Punkte.", 4711, "Dein Ergebnis: 4711 Punkte."},
        {"%s %n 100%% %d", -5, "%s %n 100%% -5"},
        {"%d und %d", 0, "0 und %d"},
        {"kein Platz", 7, "kein Platz"},
        {"%", 7, "%"},
    };
    for (const auto& c : cases) EXPECT_EQ(withNumber(c.text, c.number), c.expected) << c.text;
}

TEST(TextTest, HexTextTakesTwoDigitsAByte) {
    const uint8_t bytes[] = {0x00, 0x0a, 0x1f, 0xff};
    EXPECT_EQ(hexText(bytes), "000a1fff");
    EXPECT_EQ(hexText(bytes, HexCase::Upper), "000A1FFF");
    EXPECT_EQ(hexText({}), "");
}

} // namespace
} // namespace kax
