// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad plays: SDL's virtual controller, plugged in and out while the game runs, through the
// opening picture, the hub, a whole game and the name of its row; and what the gamepad's buttons and
// stick mean, without SDL.

#include "app/GamepadControls.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "platform/window/VirtualKeys.h"
#include "settings/GameKeys.h"
#include "tests/app/AppFixture.h"
#include "tests/support/AimAtFigure.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// A controller that exists only in SDL, with every button and axis SDL knows.
class VirtualPad {
public:
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { unplug(); }
    void unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public AppFixture {
protected:
    void SetUp() override {
        seed = 7;
        framePacing = false; // the injected clock is the only time
        AppFixture::SetUp();
        frame(0); // the game opens its gamepads after its first frame
    }
    // A press and a release, a frame each, as a player's thumb gives them.
    void press(VirtualPad& pad, SDL_GameControllerButton b) {
        pad.button(b, true);
        frame(16);
        pad.button(b, false);
        frame(16);
    }
    // Tilts the stick toward the point, gently near it so the pointer does not overshoot; true
    // when the pointer is within a pixel of it (the stick then rests).
    bool tiltToward(VirtualPad& pad, int32_t x, int32_t y) {
        const int32_t dx = x - app().mouse().pointerX, dy = y - app().mouse().pointerY;
        const bool there = std::abs(dx) <= 1 && std::abs(dy) <= 1;
        const double length = std::hypot(double(dx), double(dy)), push = std::min(1.0, length / 60);
        auto tilt = [&](int32_t d) {
            if (d == 0 || there) return int16_t(0);
            const double beyond = (32767 - GamepadControls::StickDeadZone) * push * std::abs(d) / length;
            return int16_t((d < 0 ? -1 : 1) * (GamepadControls::StickDeadZone + 1 + beyond));
        };
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, tilt(dx));
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, tilt(dy));
        return there;
    }
    bool steerTo(VirtualPad& pad, int32_t x, int32_t y) {
        for (int i = 0; i < 400 && !tiltToward(pad, x, y); ++i) frame(16);
        frame(16);
        return tiltToward(pad, x, y);
    }
};

TEST_F(GamepadTest, AVirtualGamepadPlaysAWholeGameAndNamesItsRow) {
    VirtualPad pad;
    frame(16); // the controller arrives
    press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(app().scenes().state(), SceneHighscore);

    const Point newGame = test::menuFramePosition(15);
    ASSERT_TRUE(steerTo(pad, newGame.x + 8, newGame.y + 4));
    press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(app().scenes().state(), SceneGame);

    // The whole 90 seconds: follow a figure with the stick and shoot it with the right trigger
    // once the pointer is on it, reload with B, now and then the other weapon with X and back with
    // Y, and scroll on with the right shoulder button while no figure is in view.
    GameScene& game = *theGameScene;
    bool switched = false, scrolled = false;
    uint32_t pick = 0;
    for (int frames = 0; app().scenes().state() == SceneGame && frames < 20000; ++frames) {
        if (game.ammo() == 0) press(pad, SDL_CONTROLLER_BUTTON_B);
        const auto target = aimAtFigure(game, pick, true);
        if (!target) {
            const float before = game.scroll();
            pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
            frame(200);
            pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
            frame(16);
            scrolled = scrolled || game.scroll() != before;
            continue;
        }
        if (!tiltToward(pad, target->x, target->y)) {
            frame(20);
            continue;
        }
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        frame(16);
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768); // a virtual trigger rests at its minimum
        frame(16);
        if (++pick == 3) {
            press(pad, SDL_CONTROLLER_BUTTON_X);
            switched = game.areaWeapon();
            press(pad, SDL_CONTROLLER_BUTTON_Y);
        }
    }
    EXPECT_TRUE(switched);
    ASSERT_EQ(app().scenes().state(), SceneHighscore);
    ASSERT_EQ(theHighscoreScene->state(), HubNaming)
        << "a score of " << game.score() << " is not in the table";
    const int32_t row = theHighscoreScene->stateParameter();

    // The d-pad writes the name: K eleven steps up from an empty place, A one, X backwards from the
    // end of the digits.
    auto steps = [&](SDL_GameControllerButton b, int n) {
        for (int i = 0; i < n; ++i) press(pad, b);
    };
    steps(SDL_CONTROLLER_BUTTON_DPAD_UP, 11);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    steps(SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    steps(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13); // 9 ... 0 (ten), Z, Y, X
    press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(theHighscoreScene->state(), HubStart);

    app().tableStore().wait(); // the store runs beside the frames
    const Settings stored = loadSettings(SettingsStore(dir.path() + "/settings.reg"));
    HighscoreTable table;
    ASSERT_TRUE(table.setRawBytes(stored.highscoreRows));
    EXPECT_EQ(table.entry(row).name(), "KAX");
    EXPECT_EQ(table.entry(row).score(), game.score());
    EXPECT_TRUE(scrolled);

    // Back is Escape: from the hub's start to the closing picture.
    press(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(app().scenes().state(), SceneOutro);
}

// A controller that goes lets go of what it held; one plugged in later plays at once.
TEST_F(GamepadTest, PluggingOutReleasesWhatThePadHeldAndANewOnePlays) {
    app().scenes().switchScene(SceneGame);
    {
        VirtualPad pad;
        frame(16);
        pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
        frame(16);
        EXPECT_TRUE(app().keyboard().isKeyDown(VkLeft));
        pad.unplug();
        frame(16);
        EXPECT_FALSE(app().keyboard().isKeyDown(VkLeft));
    }
    VirtualPad again;
    frame(16);
    press(again, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(theGameScene->paused());
    press(again, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(theGameScene->paused());
}

// What the buttons and the stick mean, against a target that records it.
class RecordingTarget final : public PadTarget {
public:
    void padKey(uint8_t vk, bool down) override {
        said += "key " + std::to_string(vk) + (down ? "+ " : "- ");
    }
    void padMouseButton(uint32_t button, bool down) override {
        said += "mouse " + std::to_string(button) + (down ? "+ " : "- ");
    }
    void padPointer(int32_t& px, int32_t& py) const override {
        px = x;
        py = y;
    }
    void padMovePointer(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    bool padSceneButton(uint8_t button, bool down) override {
        if (button != PadButtonA || (down && !sceneTakes)) return false;
        said += std::string("scene A") + (down ? "+ " : "- ");
        return true;
    }
    std::string said;
    int32_t x = 320, y = 240;
    bool sceneTakes = false;
};

TEST(GamepadControls, ButtonsStandForTheMouseButtonsAndTheKeys) {
    const std::array<uint8_t, 3> keys = {'W', 'A', GameKeyUnbound};
    struct Case {
        uint8_t button;
        const char* said;
    } cases[] = {
        {PadButtonA, "mouse 0+ mouse 0- "},
        {PadButtonRightTrigger, "mouse 0+ mouse 0- "},
        {PadButtonB, "mouse 1+ mouse 1- "},
        {PadButtonLeftTrigger, "mouse 1+ mouse 1- "},
        {PadButtonX, "key 87+ key 87- "},
        {PadButtonY, "key 87+ key 87- "},
        {PadButtonLeftShoulder, "key 65+ key 65- "},
        {PadButtonRightShoulder, ""}, // no key: nothing
        {PadButtonStart, "key 19+ key 19- "},
        {PadButtonBack, "key 27+ key 27- "},
        {PadButtonUp, ""},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        GamepadControls pad(target, keys);
        pad.onButton(c.button, true);
        pad.onButton(c.button, false);
        EXPECT_EQ(target.said, c.said) << int(c.button);
    }
}

// A press the scene took sends its release there too, even when the scene would no longer take it.
TEST(GamepadControls, AReleaseGoesWhereItsPressWent) {
    const std::array<uint8_t, 3> keys = {VkSpace, VkLeft, VkRight};
    RecordingTarget target;
    GamepadControls pad(target, keys);
    target.sceneTakes = true;
    pad.onButton(PadButtonA, true);
    target.sceneTakes = false;
    pad.onButton(PadButtonA, false);
    pad.onButton(PadButtonX, false); // never pressed
    EXPECT_EQ(target.said, "scene A+ scene A- ");
    pad.onButton(PadButtonLeftShoulder, true);
    pad.releaseAll();
    EXPECT_EQ(target.said, "scene A+ scene A- key 37+ key 37- ");
}

// The pointer starts slowly and speeds up while the stick or the d-pad is held; a dead zone in the
// stick's middle does nothing; the screen's edges hold it.
TEST(GamepadControls, ThePointerAcceleratesAndStopsAtTheEdges) {
    const std::array<uint8_t, 3> keys = {VkSpace, VkLeft, VkRight};
    RecordingTarget target;
    GamepadControls pad(target, keys);
    pad.onStick(GamepadControls::StickDeadZone, -GamepadControls::StickDeadZone);
    pad.advance(100);
    EXPECT_EQ(target.x, 320);
    EXPECT_EQ(target.y, 240);
    pad.onStick(32767, 0);
    pad.advance(10);
    const int32_t first = target.x - 320;
    EXPECT_GE(first, 1);
    int32_t before = target.x;
    for (int i = 0; i < 70; ++i) pad.advance(10);
    pad.advance(10);
    EXPECT_GT(target.x - before, 8 * first); // many times faster after the ramp
    for (int i = 0; i < 100; ++i) pad.advance(100);
    EXPECT_EQ(target.x, 639);
    pad.onStick(0, 0);
    pad.onButton(PadButtonUp, true);
    for (int i = 0; i < 100; ++i) pad.advance(100);
    EXPECT_EQ(target.x, 639);
    EXPECT_EQ(target.y, 0);
    // The mouse moved the pointer meanwhile: the pad goes on from there.
    target.x = 100;
    target.y = 100;
    pad.onButton(PadButtonUp, false);
    pad.onButton(PadButtonRight, true);
    pad.advance(10);
    EXPECT_GT(target.x, 100);
    EXPECT_LT(target.x, 110);
    EXPECT_EQ(target.y, 100);
}

} // namespace
} // namespace kax
