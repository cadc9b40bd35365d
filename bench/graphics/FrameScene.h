#pragma once
// A synthetic game frame for the drawing benchmarks: the five layers' sheets with their tiles, a
// sheet of 40 x 60 figures and a font, built in memory at one depth, and the list of every blit a
// frame makes so that another blitter can repeat exactly the same work.

#include "graphics/ImageSet.h"
#include "platform/display/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kax::bench {

struct SceneBlit {
    uint32_t slot;
    Rect source;
    Point destination;
    bool keyed;
};

class FrameScene {
public:
    explicit FrameScene(uint32_t depth);
    // Draws the frame with the game's drawing code into back.
    void draw(Surface& back) const;
    // The same frame as a list of clipped blits.
    std::vector<SceneBlit> blits() const;

    Surface& back() { return *back_; }
    const ImageSet& images() const { return images_; }

private:
    std::unique_ptr<Surface> back_;
    std::vector<std::vector<uint8_t>> descriptions_;
    ImageSet images_;
};

constexpr uint32_t SceneScroll = 1280;
constexpr uint32_t SceneFigures = 60;
constexpr uint32_t SceneFontSlot = 5;
constexpr uint32_t SceneFigureSlot = 4;

} // namespace kax::bench
