// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AttractMode.h"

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

bool AttractMode::idleFrame(uint32_t elapsedMs, bool hubStart) {
    if (!available_ || playing_ || !hubStart) {
        idleMs_ = 0;
        return false;
    }
    idleMs_ += elapsedMs;
    return idleMs_ >= IdleMs;
}

void AttractMode::begin() {
    reader_ = DemoReader();
    playing_ = reader_.open(path_); // read again: the demo is not kept in memory between plays
    idleMs_ = 0;
    reachedGame_ = false;
}

bool AttractMode::nextFrame(DemoFrame& frame) {
    return playing_ && reader_.nextFrame(frame);
}

void AttractMode::end() {
    playing_ = false;
    idleMs_ = 0;
}

} // namespace kax
