#pragma once
// The opening and closing sequences. For now each sequence is a timed blank picture that a key or a
// click ends; the pictures and links come with the scene's own work.

#include <cstdint>

namespace kax {

class IntroScene {
public:
    static constexpr uint32_t SequenceMs = 4000;

    void enter(bool closing) {
        closingSequence = closing;
        shownMs = 0;
        done = false;
    }
    void leave() {}
    void update(uint32_t elapsedMs) {
        shownMs += elapsedMs;
        if (shownMs >= SequenceMs) done = true;
    }
    void onClick(int32_t, int32_t) { done = true; }
    // False: the current picture has no links, so no pointer is drawn.
    bool pointerInfo(bool& overLink, int32_t, int32_t) const {
        overLink = false;
        return false;
    }

    bool done = false;
    bool closingSequence = false;
    uint32_t shownMs = 0;
};

} // namespace kax
