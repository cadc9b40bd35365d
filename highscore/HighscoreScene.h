#pragma once
// The hub between games. For now it keeps its interface and remembers what it was asked to show;
// the table, the name editor and the buttons come with the scene's own work.

#include "scene/Services.h"

#include <cstdint>

namespace kax {

// What the hub shows.
enum HubState : uint32_t {
    HubStart = 0,          // the table with the buttons for a new game, the rules and quitting
    HubNaming = 1,         // the table with the new row open for the player's name
    HubRules = 2,          // the rules text
    HubTable = 3,          // the table alone
    HubScoreNotPlaced = 4, // the score of a game that did not reach the table
};

class HighscoreScene final : public Scene {
public:
    explicit HighscoreScene(Services& services) : services_(services) {}

    void enter(SceneState) override { entered_ = true; }
    void leave() override { entered_ = false; }
    void update(uint32_t elapsedMs) override;
    void onKey(uint8_t, bool) override {}
    void onMouseButton(uint32_t, bool, int32_t, int32_t) override {}
    PointerFrame pointerFrame(int32_t, int32_t) const override { return PointerFrameArrow; }

    // Shows state; parameter is the new row (HubNaming) or the score (HubScoreNotPlaced).
    void setState(HubState newState, int32_t parameter) {
        state_ = newState;
        stateParameter_ = parameter;
    }
    HubState state() const { return state_; }
    int32_t stateParameter() const { return stateParameter_; }
    bool entered() const { return entered_; }

private:
    Services& services_;
    bool entered_ = false;
    HubState state_ = HubStart;
    int32_t stateParameter_ = 0;
};

} // namespace kax
