// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game frame for the drawing benchmarks: the five layers' tiles at a mid scroll position, 60
// figures, the score, the time and a word. The pictures are the game's own from its archive when
// it is there, else made-up ones of the same kind built in memory. The scene also lists every blit
// a frame makes, so that another blitter can repeat exactly the same work.

#include "graphics/DisplayDevice.h"
#include "graphics/ImageSet.h"
#include "platform/display/Surface.h"
#include "platform/window/Window.h"
#include "storage/StorageArchive.h"

#include <cstdint>
#include <memory>
#include <string>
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
    FrameScene(uint32_t depth, const std::string& archivePath);
    // Whether the pictures came from the archive.
    bool fromArchive() const { return display_ != nullptr; }
    // Draws the frame with the game's drawing code into back.
    void draw(Surface& back) const;
    // The same frame as a list of clipped blits.
    std::vector<SceneBlit> blits() const;

    Surface& back() { return *back_; }
    const ImageSet& images() const { return *images_; }

private:
    void makePictures(const PixelLayout& layout);
    bool loadPictures(uint32_t depth, const std::string& archivePath);

    std::unique_ptr<Surface> back_;
    std::vector<std::vector<uint8_t>> descriptions_;
    std::unique_ptr<ImageSet> images_;
    uint32_t figureSlot_ = 4;
    uint32_t scoreSlot_ = 5;
    uint32_t wordSlot_ = 5;
    std::vector<uint32_t> figureFrames_;
    // With the archive: a headless window and display to load the pictures through.
    Window window_;
    std::unique_ptr<DisplayDevice> display_;
    StorageArchive archive_;
};

constexpr uint32_t SceneScroll = 1280;
constexpr uint32_t SceneFigures = 60;

// The game's archive beside the benchmark program.
std::string benchArchivePath();

} // namespace kax::bench
