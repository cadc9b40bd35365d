#pragma once
// The 90-second game. For now the scene keeps its interface and its clock: it counts the time down
// and hands its score to the frame loop; the playfield comes with the game's own work.

#include "scene/Services.h"

#include <cstdint>

namespace kax {

class GameScene final : public Scene {
public:
    static constexpr int32_t GameMs = 90000;

    explicit GameScene(Services& services) : services_(services) {}

    void enter(SceneState) override {}
    void leave() override {}
    void update(uint32_t elapsedMs) override;
    void onKey(uint8_t, bool) override {}
    void onMouseButton(uint32_t, bool, int32_t, int32_t) override {}
    PointerFrame pointerFrame(int32_t, int32_t) const override {
        return areaWeapon_ ? PointerFrameAreaShot : PointerFrameCrosshair;
    }
    void drawOverPointer() override {}

    // Every switch to the game starts a new one, also from a running game.
    void startGame();
    // The frame loop asks these after each frame: time over ends the game with its score.
    bool timeOver() const { return timeLeft_ <= 0; }
    int32_t score() const { return score_; }
    int32_t timeLeft() const { return timeLeft_; }

    // The stand-in's state, for the frame-loop tests.
    void setScore(int32_t score) { score_ = score; }
    void setTimeLeft(int32_t ms) { timeLeft_ = ms; }
    void setAreaWeapon(bool on) { areaWeapon_ = on; }

private:
    Services& services_;
    int32_t timeLeft_ = GameMs;
    int32_t score_ = 0;
    bool areaWeapon_ = false;
};

} // namespace kax
