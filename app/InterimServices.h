#pragma once
// Stand-ins with the interfaces the Application uses, until the display, image, sound and highscore
// libraries are merged. Each does nothing and reports what a missing service reports.

#include "platform/Window.h"
#include "storage/StorageArchive.h"

#include <array>
#include <cstdint>

namespace kax {

struct DisplayDevice {
    bool create(Window&, uint32_t, uint32_t, uint32_t, bool) { return true; }
    void present() {}
    void restoreLost() {}
    void loseSurfaces() {}
    void release() {}
};

struct ImageSet {
    void loadAll(StorageArchive&, DisplayDevice&) {}
    void refresh() {}
    void releaseAll() {}
};

struct SoundOutput {
    bool open(uint32_t, uint32_t, bool, int32_t) { return false; }
    void close() {}
    void pause() {}
    void resume() {}
    void advanceClock(uint32_t) {}
    void stopAll() {}
};

struct HighscoreTable {
    std::array<uint8_t, 200> bytes{};
    int insertScore(int32_t) { return -1; }
};

} // namespace kax
