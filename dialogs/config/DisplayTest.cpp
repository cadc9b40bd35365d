// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/DisplayTest.h"

#include "graphics/DisplayDevice.h"
#include "graphics/ImageConverter.h"
#include "graphics/PngReader.h"
#include "graphics/Screen.h"
#include "graphics/SurfaceLock.h"
#include "platform/window/Events.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "storage/DataSource.h"

#include <algorithm>
#include <sched.h>

namespace kax {

namespace {

constexpr uint32_t TestPictureAlphaThreshold = 127;

// Decodes the picture into a new surface of its size; null when it cannot.
std::unique_ptr<Surface> loadPicture(const std::vector<uint8_t>& file, DisplayDevice& display) {
    MemorySource source(file.data(), uint32_t(file.size()));
    PngReader reader;
    if (!reader.open(source)) return nullptr;
    std::unique_ptr<Surface> surface = display.createSurface(reader.width, reader.height);
    if (surface == nullptr) return nullptr;
    // Declared after the surface, so on a failed return the lock is released before the surface it
    // refers to is destroyed.
    SurfaceLock lock(*surface);
    if (lock.pixels == nullptr) return nullptr;
    uint32_t key = TestPictureAlphaThreshold;
    bool hasKey = false;
    if (!convertIndexedImage(reader, lock.pixels, lock.pitch, reader.width, reader.height,
                             display.pixelFormat, key, hasKey, nullptr, 0))
        return nullptr;
    return surface;
}

} // namespace

DisplayTestResult GameDisplayTest::run(uint32_t depth) {
    Window window;
    if (!window.create("Test", fullScreen_)) return DisplayTestResult::Failed;
    // The display device is local to showPicture, so it is already gone, on each way out, while
    // the window still exists.
    const DisplayTestResult result = showPicture(window, depth); // the previous mode is back
    // The question that follows must not have the picture behind it.
    window.hide();
    window.destroy();
    return result;
}

// Draws the picture over and over until the time is up (Passed), the player ends it (Cancelled),
// or the display or picture cannot be set up (Failed).
DisplayTestResult GameDisplayTest::showPicture(Window& window, uint32_t depth) {
    EventPump events;
    DisplayDevice display;
    display.flags = 0; // exactly the chosen depth, never another one
    if (!display.create(window, ScreenWidth, ScreenHeight, depth, window.fullScreen()))
        return DisplayTestResult::Failed;
    std::unique_ptr<Surface> picture = loadPicture(picture_, display);
    if (picture == nullptr) return DisplayTestResult::Failed;
    // Serves as both source and target of the blit, so the picture starts at the top left corner
    // unscaled; what exceeds the screen's width or height is cut off.
    const Rect shown{0, 0, std::min<int32_t>(int32_t(picture->width()), ScreenWidth),
                     std::min<int32_t>(int32_t(picture->height()), ScreenHeight)};

    // Taken after the mode is set and the picture decoded, so neither shortens the time it is
    // shown.
    const uint32_t start = clock_.milliseconds();
    for (;;) {
        for (const WindowEvent& event : events.poll()) {
            // Escape counts when it is released, not when it is pressed.
            if ((event.type == WindowEvent::KeyUp && event.vk == VkEscape) ||
                event.type == WindowEvent::CloseRequest || event.type == WindowEvent::Quit)
                return DisplayTestResult::Cancelled;
            // Losing the focus in full screen marks the surfaces as lost; the steps below then
            // recover them in the same pass.
            if (event.type == WindowEvent::FocusLost && window.fullScreen()) display.loseSurfaces();
        }
        // Comes before the check of the picture: a picture still lost after this is decoded again
        // from the file's bytes into a new surface.
        display.restoreLost();
        if (picture->isLost()) {
            picture = loadPicture(picture_, display);
            if (picture == nullptr) return DisplayTestResult::Failed;
        }
        display.back->blit(shown, *picture, shown, false);
        display.present();
        // Checked after presenting, so the picture is drawn at least once before the test can
        // pass.
        if (clock_.milliseconds() - start > GameDisplayTestDurationMs) return DisplayTestResult::Passed;
        // Gives way to other threads that are ready to run, without sleeping for a fixed time.
        sched_yield();
    }
}

} // namespace kax
