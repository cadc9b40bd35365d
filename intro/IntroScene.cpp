// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "intro/IntroScene.h"

#include "graphics/ImageConverter.h"
#include "graphics/ImageSet.h"
#include "graphics/PngReader.h"
#include "graphics/Screen.h"
#include "graphics/SurfaceLock.h"
#include "platform/system/OpenLink.h"

#include <algorithm>

namespace kax {

const IntroPicture IntroPictures[2] = {
    {"SplashStart.png", 10, false},
    {"SplashQuit.png", 12, true},
};

// Left, top, right, bottom: the homepage sign in the middle, the contact letter at the bottom
// right, the target for more games at the bottom left.
const Rect IntroLinks[IntroLinkCount] = {
    {230, 330, 230 + 220, 330 + 80},
    {530, 400, 530 + 90, 400 + 75},
    {10, 375, 10 + 135, 375 + 100},
};

int32_t introLinkAt(int32_t x, int32_t y) {
    for (uint32_t i = 0; i < IntroLinkCount; ++i)
        if (IntroLinks[i].contains(x, y)) return int32_t(i);
    return -1;
}

namespace {

// The music of the two pictures: "Intro.mp3" and "Outro.mp3".
constexpr uint32_t OpeningMusic = 0, ClosingMusic = 1;

IntroSequence sequenceFor(const SceneRequest& request) {
    return request.next == SceneOutro ? IntroSequenceClosing : IntroSequenceOpening;
}

} // namespace

IntroScene::IntroScene(Services& services) : services_(services), openLink_(kax::openLink) {}

const IntroPicture* IntroScene::picture() const {
    return sequence_ == IntroSequenceNone ? nullptr : &IntroPictures[sequence_];
}

void IntroScene::prepare(const SceneRequest& request) {
    surface_.reset();
    sequence_ = sequenceFor(request);
    loadPicture(true);
    prepared_ = true;
}

void IntroScene::enter(const SceneRequest& request) {
    if (!prepared_ || sequence_ != sequenceFor(request)) prepare(request);
    prepared_ = false;
    timer_ = 0;
    done_ = false;
    // The opening music starts over what plays; the closing music plays alone.
    if (closingSequence()) services_.sound.stopAll();
    services_.sound.startMusic(closingSequence() ? ClosingMusic : OpeningMusic);
}

void IntroScene::leave() {
    surface_.reset();
    loaded_ = false;
    prepared_ = false;
}

// A missing or damaged picture leaves the scene without it; the time still runs.
void IntroScene::loadPicture(bool create) {
    loaded_ = false;
    ArchiveEntry file(&services_.storage);
    if (!services_.storage.lookup(picture()->path, file)) return;
    PngReader reader;
    if (!reader.open(file)) return;
    if (create) {
        width_ = reader.width;
        height_ = reader.height;
        surface_ = services_.display.createSurface(width_, height_);
    }
    if (surface_ == nullptr) return;
    SurfaceLock lock(*surface_);
    if (lock.pixels == nullptr) return;
    uint32_t key = ImageAlphaThreshold;
    bool hasKey = false;
    const uint32_t width = std::min(width_, surface_->width());
    const uint32_t height = std::min(height_, surface_->height());
    if (!convertIndexedImage(reader, lock.pixels, lock.pitch, width, height, services_.display.pixelFormat,
                             key, hasKey, nullptr, 0))
        return;
    if (hasKey) surface_->setColorKey(key);
    loaded_ = true;
}

void IntroScene::update(uint32_t elapsedMs) {
    showPicture(elapsedMs);
    // The opening picture leads to the hub, the closing one ends the program.
    if (done_) services_.scenes.switchScene(closingSequence() ? SceneNone : SceneHighscore);
}

void IntroScene::showPicture(uint32_t elapsedMs) {
    if (picture() == nullptr) return;
    timer_ += elapsedMs;
    if (timer_ >= picture()->seconds * 1000) {
        done_ = true; // this frame keeps what the last one drew
        return;
    }
    if (surface_ == nullptr) return;
    if (surface_->isLost()) {
        surface_->restore();
        loadPicture(false);
    }
    Surface* back = services_.display.back.get();
    if (back == nullptr || !loaded_) return;
    const Rect whole{0, 0, std::min<int32_t>(int32_t(surface_->width()), ScreenWidth),
                     std::min<int32_t>(int32_t(surface_->height()), ScreenHeight)};
    back->blit(whole, *surface_, whole, false);
}

void IntroScene::onMouseButton(uint32_t, bool down, int32_t x, int32_t y) {
    if (!down || picture() == nullptr) return;
    if (!picture()->hasLinks) {
        done_ = true;
        return;
    }
    const int32_t link = introLinkAt(x, y);
    if (link < 0) return;
    openLink_(closingLinkTarget(services_.settings, ClosingLink(link)));
    services_.scenes.switchScene(SceneNone);
}

bool IntroScene::pointerInfo(bool& overLink, int32_t x, int32_t y) const {
    overLink = false;
    if (picture() == nullptr || !picture()->hasLinks) return false;
    overLink = introLinkAt(x, y) >= 0;
    return true;
}

PointerFrame IntroScene::pointerFrame(int32_t x, int32_t y) const {
    bool overLink = false;
    if (!pointerInfo(overLink, x, y)) return PointerFrameNone;
    return overLink ? PointerFrameLink : PointerFrameArrow;
}

} // namespace kax
