// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AttractMode.h"

#include <chrono>
#include <thread>

namespace kax {

bool AttractMode::load(const std::string& demoPath, const std::string& archivePath, std::string& error) {
    available_ = false;
    DemoReader reader;
    if (!reader.open(demoPath)) {
        error = reader.error();
        return false;
    }
    uint64_t size = 0, hash = 0;
    if (!fileIdentity(archivePath, size, hash) || size != reader.start().archiveSize ||
        hash != reader.start().archiveHash) {
        error = demoPath + ": recorded with another archive than " + archivePath;
        return false;
    }
    path_ = demoPath;
    available_ = true;
    return true;
}

bool AttractMode::isInput(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::FocusGained:
    case WindowEvent::FocusLost:
    case WindowEvent::CloseRequest:
    case WindowEvent::Quit:
        return false;
    default:
        return true;
    }
}

bool AttractMode::endsDemo(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::KeyDown:
    case WindowEvent::MouseButtonDown:
    case WindowEvent::PadButtonDown:
        return true;
    default:
        return false;
    }
}

void AttractMode::begin() {
    reader_ = DemoReader();
    // Read again each time: the demo is not kept in memory between plays.
    if (host_ == nullptr || !reader_.open(path_)) return;
    playing_ = true;
    reachedGame_ = false;
    frame_ = DemoFrame();
    frameWallMs_ = wallClock_.milliseconds();
    clock_.hold();
    host_->demoBegins(reader_.start());
}

void AttractMode::end() {
    if (!playing_) return;
    playing_ = false;
    idleMs_ = 0;
    clock_.release();
    host_->demoEnds();
}

bool AttractMode::beginFrame() {
    if (playing_ && pacing_) {
        // At the recorded pace: what is left of the frame before's time is waited out.
        const uint32_t spent = wallClock_.milliseconds() - frameWallMs_;
        if (spent < frame_.elapsedMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(frame_.elapsedMs - spent));
        frameWallMs_ = wallClock_.milliseconds();
    }
    return window_.beginFrame();
}

const std::vector<WindowEvent>& AttractMode::poll() {
    const std::vector<WindowEvent>& live = window_.poll();
    if (playing_) {
        // The demo starts in the hub; once its game is over, so is the demo.
        const bool inGame = host_->inGame();
        if (reachedGame_ && !inGame) end();
        reachedGame_ = reachedGame_ || inGame;
    }
    if (!playing_) {
        for (const WindowEvent& event : live)
            if (isInput(event)) idleMs_ = 0;
        return live;
    }
    events_.clear();
    for (const WindowEvent& event : live) {
        // A press ends the demo and is spent on it; the rest of the player's input is not heard.
        if (endsDemo(event) || event.type == WindowEvent::FocusLost) end();
        if (!isInput(event)) events_.push_back(event);
    }
    if (playing_ && !reader_.nextFrame(frame_)) end();
    if (playing_)
        for (const DemoItem& item : frame_.items)
            if (!item.isState) events_.push_back(item.event); // the recording's focus never changed
    return events_;
}

void AttractMode::eventsHandled() {
    if (playing_) clock_.advance(frame_.elapsedMs);
    window_.eventsHandled();
}

void AttractMode::endFrame(uint32_t elapsedMs) {
    window_.endFrame(elapsedMs);
    if (playing_) return;
    if (!available_ || host_ == nullptr || !host_->hubAtStart()) {
        idleMs_ = 0;
        return;
    }
    idleMs_ += elapsedMs;
    if (idleMs_ >= IdleMs) begin();
}

} // namespace kax
