#pragma once
// A stand-in with the interface the Application uses until the sound library is merged: it never
// opens, which is what a machine without a sound device reports.

#include <cstdint>

namespace kax {

struct SoundOutput {
    bool open(uint32_t, uint32_t, bool, int32_t) { return false; }
    void close() {}
    void pause() {}
    void resume() {}
    void advanceClock(uint32_t) {}
    void stopAll() {}
};

} // namespace kax
