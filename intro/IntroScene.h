// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The opening and closing pictures. The opening picture shows for 10 seconds and a key or a click
// ends it; the closing picture shows for 12 seconds, a key ends it, and a click on one of its three
// links opens the link's target and quits at once.

#include "platform/display/Geometry.h"
#include "platform/display/Surface.h"
#include "scene/Services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kax {

struct IntroPicture {
    const char* path;
    uint32_t seconds;
    bool hasLinks;
};

enum IntroSequence : int32_t {
    IntroSequenceNone = -1,
    IntroSequenceOpening = 0,
    IntroSequenceClosing = 1,
};

extern const IntroPicture IntroPictures[2];

// The closing picture's link areas in screen pixels, in the order they are tested.
constexpr uint32_t IntroLinkCount = 3;
extern const Rect IntroLinks[IntroLinkCount];

// The link under (x, y), or -1.
int32_t introLinkAt(int32_t x, int32_t y);

// Opens a link's target (a web or mail address, or a file URL); false when nothing could be started.
using LinkOpener = bool (*)(const std::string& target);

class IntroScene final : public Scene {
public:
    explicit IntroScene(Services& services);

    // SceneOutro starts the closing picture and its music, every other state the opening one.
    void enter(const SceneRequest& request) override;
    // Decodes the picture the request's sequence shows.
    void prepare(const SceneRequest& request) override;
    void leave() override;
    // Shows the picture; a finished sequence asks for what follows it.
    void update(uint32_t elapsedMs) override;
    // Any key down ends the sequence at the next frame.
    void onKey(uint8_t, bool down) override {
        if (down) done_ = true;
    }
    // A button down anywhere ends the opening picture; on the closing one only a link does something.
    void onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) override;
    // No pointer on the opening picture; on the closing one the hand over a link, else the arrow.
    PointerFrame pointerFrame(int32_t x, int32_t y) const override;

    // Whether the picture has links, and whether (x, y) lies on one.
    bool pointerInfo(bool& overLink, int32_t x, int32_t y) const;

    bool sequenceDone() const { return done_; }
    bool closingSequence() const { return sequence_ == IntroSequenceClosing; }
    uint32_t shownMs() const { return timer_; }
    bool pictureLoaded() const { return loaded_; }
    // Tests open links with their own opener.
    void setLinkOpener(LinkOpener opener) { openLink_ = opener; }

private:
    const IntroPicture* picture() const;
    void showPicture(uint32_t elapsedMs);
    // Decodes the picture into the surface, creating it first when asked.
    void loadPicture(bool create);

    Services& services_;
    std::unique_ptr<Surface> surface_;
    bool loaded_ = false;
    bool prepared_ = false; // the surface holds the picture of sequence_ for the next enter
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t timer_ = 0;
    IntroSequence sequence_ = IntroSequenceNone;
    bool done_ = false;
    LinkOpener openLink_;
};

} // namespace kax
