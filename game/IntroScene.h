#pragma once
// The opening and closing sequences. For now each sequence shows its splash picture for a while,
// and a key or a click ends it; the timing and the links of the closing picture come with the
// scene's own work.

#include "graphics/ImageSet.h"
#include "scene/Services.h"

#include <cstdint>

namespace kax {

class IntroScene final : public Scene {
public:
    static constexpr uint32_t SequenceMs = 4000;

    explicit IntroScene(Services& services) : services_(services) {}

    void enter(SceneState state) override;
    void leave() override { picture_ = ImageSlot(); }
    void update(uint32_t elapsedMs) override;
    void onKey(uint8_t, bool down) override {
        if (down) done_ = true; // any key ends the sequence at the next frame
    }
    void onMouseButton(uint32_t, bool down, int32_t, int32_t) override {
        if (down) done_ = true;
    }
    // The splash pictures have no links, so no pointer is drawn.
    PointerFrame pointerFrame(int32_t, int32_t) const override { return PointerFrameNone; }

    // The frame loop asks after each frame: a finished sequence leads on.
    bool sequenceDone() const { return done_; }
    bool closingSequence() const { return closing_; }
    uint32_t shownMs() const { return shownMs_; }

private:
    Services& services_;
    bool done_ = false;
    bool closing_ = false;
    uint32_t shownMs_ = 0;
    ImageSlot picture_;
};

} // namespace kax
