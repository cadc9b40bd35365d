// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AttractMode.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"
#include "resources/Language.h"

namespace kax {

uint32_t AttractMode::AttractClock::milliseconds() {
    return demo_ != nullptr ? heldAt_ + demo_->milliseconds() : window_.clock().milliseconds() - offset_;
}

// Keeps the difference, so the time goes on without a jump: held at 50000 with the demo's clock at
// 200, heldAt_ is 49800, and the demo's 216 reads as 50016.
void AttractMode::AttractClock::hold(Clock& demo, uint32_t heldAt) {
    heldAt_ = heldAt - demo.milliseconds();
    demo_ = &demo;
}

void AttractMode::AttractClock::release() {
    // Read while demo_ is still set, since this is the demo's time to go on from. At 90000 with
    // the window's clock at 140000 the offset becomes 50000; unsigned wrap keeps this right when
    // the window's clock is behind.
    const uint32_t now = milliseconds();
    demo_ = nullptr;
    offset_ = window_.clock().milliseconds() - now;
}

void AttractMode::setDemo(std::string demoPath, std::vector<std::string> archiveFiles) {
    path_ = std::move(demoPath);
    archiveFiles_ = std::move(archiveFiles);
    checked_ = false;
    available_ = true;
}

void AttractMode::refuse(const std::string& reason) {
    reportDiagnostic(reason + "; the idle hub plays no demo");
    available_ = false;
}

bool AttractMode::isInput(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::FocusGained:
    case WindowEvent::FocusLost:
    case WindowEvent::CloseRequest:
    case WindowEvent::Quit:
        return false;
    // Event types not listed above count as input, a newly added one too.
    default:
        return true;
    }
}

// A run played in English (a champion's, say) was played with the translation beside the archive.
std::vector<std::string> AttractMode::withLanguage(const std::vector<std::string>& archiveFiles) const {
    std::vector<std::string> files = archiveFiles;
    // A list that already holds more than the archive itself is left as it is.
    if (demo_->start().language == DemoLanguageEnglish && files.size() == 1)
        files.push_back(translationArchivePath(files.front(), languageCode(LanguageEnglish)));
    return files;
}

bool AttractMode::open(const std::string& path, const std::vector<std::string>* archiveFiles) {
    // Read again each time: the demo is not kept in memory between plays.
    demo_.emplace(window_, LiveInput::EndsDemo);
    std::string refusal; // says which file
    if (const Result<> opened = demo_->open(path); !opened)
        refusal = opened.reason();
    else if (const Result<> matches =
                 archiveFiles ? demoMatchesArchive(demo_->start(), withLanguage(*archiveFiles)) : Result<>();
             !matches)
        refusal = path + ": " + matches.reason();
    if (refusal.empty()) return true;
    demo_.reset();
    // A refused idle demo is not tried again until setDemo; a refused row's run leaves the idle
    // demo available.
    if (!watching_)
        refuse(refusal);
    else
        reportDiagnostic(refusal + "; the run is not shown");
    return false;
}

void AttractMode::begin() {
    // The archive check is made until one play has passed it; later plays hand over null and skip
    // it.
    if (!open(path_, checked_ ? nullptr : &archiveFiles_)) return;
    checked_ = true;
    play(nullptr);
}

void AttractMode::play(const std::string* watchedRow) {
    demo_->setPacing(pacing_);
    reachedGame_ = false;
    // Before demoBegins, so whatever reads the loop's clock from there on already gets the demo's
    // time.
    clock_.hold(demo_->clock(), passEndMs_);
    host_.demoBegins(*demo_, watchedRow);
}

void AttractMode::watch(std::string runPath, std::string name, std::vector<std::string> archiveFiles) {
    watchPath_ = std::move(runPath);
    watchName_ = std::move(name);
    watching_ = true;
    watchArchives_ = std::move(archiveFiles);
}

void AttractMode::beginWatching() {
    const std::string path = std::move(watchPath_);
    // A moved-from string need not be empty, and beginPass takes a path that is not empty as a new
    // request.
    watchPath_.clear();
    if (!open(path, &watchArchives_)) {
        watching_ = false;
        return;
    }
    play(&watchName_);
}

void AttractMode::end() {
    const bool watched = watching_;
    if (!demo_->status() && !watched) refuse(path_ + ": " + demo_->status().reason());
    // Before demo_ is reset, because release still reads the time from the demo's clock.
    clock_.release();
    demo_.reset();
    watching_ = false;
    idleSince_ = clock_.milliseconds();
    host_.demoEnds(watched);
}

void AttractMode::beginPass() {
    if (!demo_ && !watchPath_.empty()) beginWatching();
    if (demo_) {
        // The demo starts in the hub; once its game is over, so is the demo.
        const bool inGame = host_.inGame();
        // The first passes in the hub do not end the demo, as reachedGame_ is still false; leaving
        // the game after it was seen does.
        if (reachedGame_ && !inGame) end();
        reachedGame_ = reachedGame_ || inGame;
        return;
    }
    const uint32_t now = clock_.milliseconds();
    // Away from the hub's start the idle time keeps restarting. With idleSince_ at 10000, the demo
    // begins on the first pass at 40000 or later.
    if (!available_ || !host_.hubAtStart())
        idleSince_ = now;
    else if (now - idleSince_ >= IdleMs)
        begin();
}

bool AttractMode::nextEvent(WindowEvent& event) {
    // A pass is the run of calls up to the one that returns false. Demos start or end by scene
    // only at its first call, so demo_ is tested after beginPass.
    if (!inPass_) {
        beginPass();
        inPass_ = true;
    }
    if (!demo_) {
        inPass_ = window_.nextEvent(event);
        if (inPass_ && isInput(event)) idleSince_ = clock_.milliseconds();
    } else {
        inPass_ = demo_->nextEvent(event);
        if (!inPass_ && !demo_->playing()) end();
    }
    if (!inPass_) passEndMs_ = clock_.milliseconds(); // where the loop reads the time next
    return inPass_;
}

void AttractMode::readInput(KeyboardHook& keyboard, MouseHook& mouse) {
    if (demo_)
        demo_->readInput(keyboard, mouse);
    else
        window_.readInput(keyboard, mouse);
}

} // namespace kax
