// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frame loop asks of every scene: entering and leaving, one frame, the input events and
// the pointer picture. The loop calls the current scene through this interface only; a scene that
// is done asks for the next one itself (SceneSwitcher in scene/Services.h).

#include <cstdint>
#include <optional>

namespace kax {

// The scene the frame loop runs; any value of SceneNone or more means none.
enum SceneState : uint32_t {
    SceneIntro = 0,     // the opening picture
    SceneHighscore = 1, // the hub between games
    SceneGame = 2,
    SceneOutro = 3, // the closing picture
    SceneNone = 4,  // the program is quitting
};

// The frames of the "GameUi" sheet that serve as mouse pointer.
enum PointerFrame : uint32_t {
    PointerFrameArrow = 0,
    PointerFrameCrosshair = 1,
    PointerFrameAreaShot = 2,
    PointerFrameLink = 3,
    PointerFrameCrosshairYellow = 4, // the crosshair in its other colours
    PointerFrameCrosshairWhite = 5,
    PointerFrameCrosshairCyan = 6,
    PointerFrameNone = 0xFFFFFFFF, // no pointer is drawn
};

// What a scene asks for when it ends, with what it hands on to the next one.
struct SceneRequest {
    SceneRequest(SceneState scene) : next(scene) {} // a bare switch hands nothing on
    SceneRequest(SceneState scene, int32_t score) : next(scene), gameScore(score) {}

    SceneState next;
    std::optional<int32_t> gameScore; // a finished game's score: the hub enters it in the table
};

class Scene {
public:
    virtual ~Scene() = default;

    // The scene becomes current as the request asks (the intro and the outro are one scene). A
    // request for the scene that is current enters it again without leaving it (F2 in a game).
    virtual void enter(const SceneRequest& request) = 0;
    // Before the scene is first entered for the request, it may load what it will show then (the
    // opening picture, decoded while the window is being made, off the frame loop's thread); the
    // enter that follows takes it. Nothing by default.
    virtual void prepare(const SceneRequest& request) { (void)request; }
    // The scene stops being current; it releases what it loaded for itself.
    virtual void leave() = 0;
    // One active frame of elapsedMs real milliseconds: the scene's logic and its picture.
    virtual void update(uint32_t elapsedMs) = 0;
    // A key went down (auto-repeat included) or up; vk is a virtual-key code.
    virtual void onKey(uint8_t vk, bool down) = 0;
    // button: 0 left, 1 right, 2 middle; (x, y) is the pointer in game pixels.
    virtual void onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) = 0;
    virtual void onMouseMove(int32_t x, int32_t y) {
        (void)x;
        (void)y;
    }
    // The mouse wheel turned by notches, positive away from the player.
    virtual void onMouseWheel(int32_t notches) { (void)notches; }
    // A gamepad button (a PadButton of platform/window/Events.h) the scene uses itself rather than as
    // the pointer, mouse button or key it stands for elsewhere; true when it took the button.
    virtual bool onPadButton(uint8_t button, bool down) {
        (void)button;
        (void)down;
        return false;
    }
    // The pointer picture over (x, y) this frame.
    virtual PointerFrame pointerFrame(int32_t x, int32_t y) const = 0;
    // Drawn after the pointer, so it stays above it (the game's score, time and ammunition).
    virtual void drawOverPointer() {}
};

} // namespace kax
