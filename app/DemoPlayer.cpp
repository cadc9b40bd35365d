// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoPlayer.h"

#include "game/GameRandom.h"
#include "platform/system/FrameDriver.h"
#include "platform/window/InputHooks.h"
#include "resources/Language.h"
#include "settings/Settings.h"
#include "table/HighscoreTable.h"

namespace kax {

// Turns a recorded demo back into what the frame loop consumes: events, input states and elapsed
// time. The first nextEvent call of a pass reads one frame, waits for its time and queues the
// window's kept events ahead of the frame's own; later calls drain that queue. readInput hands out
// the frame's states from a second queue, so the loop must read its input at the same points as
// the recorded run did.
DemoInputState inputStateOf(const KeyboardHook& keyboard, const MouseHook& mouse) {
    DemoInputState state;
    for (size_t i = 0; i < state.keyDown.size(); ++i) state.keyDown[i] = keyboard.keyDown[i];
    state.pointerX = mouse.pointerX;
    state.pointerY = mouse.pointerY;
    return state;
}

namespace {

void applyInputState(const DemoInputState& state, KeyboardHook& keyboard, MouseHook& mouse) {
    for (size_t i = 0; i < state.keyDown.size(); ++i) keyboard.keyDown[i] = state.keyDown[i];
    mouse.moveTo(state.pointerX, state.pointerY);
}

} // namespace

DemoStart demoStartOf(const Settings& settings, const HighscoreTable& table, const KeyboardHook& keyboard,
                      const MouseHook& mouse) {
    DemoStart start;
    start.seed = gameRandomSeed();
    start.colourDepth = settings.colourDepth;
    start.gameKeys = settings.gameKeys;
    const auto rows = table.rawBytes();
    start.highscoreRows.assign(rows.begin(), rows.end());
    start.input = inputStateOf(keyboard, mouse);
    start.pointerSeen = mouse.pointerSeen;
    start.language = currentLanguage() == LanguageEnglish ? DemoLanguageEnglish : DemoLanguageGerman;
    return start;
}

void DemoPlayer::applyStart(Settings& settings, HighscoreTable& table) {
    const DemoStart& start = reader_.start();
    settings.gameKeys = start.gameKeys;
    settings.colourDepth = start.colourDepth;
    settings.highscoreRows = start.highscoreRows;
    table = HighscoreTable();
    // Without recorded rows the newly constructed table stands, so nothing of the table passed in
    // carries over into the demo.
    if (!start.highscoreRows.empty()) table.setRawBytes(start.highscoreRows);
    seedGameRandom(start.seed);
}

void DemoPlayer::applyStartInput(KeyboardHook& keyboard, MouseHook& mouse) {
    applyInputState(reader_.start().input, keyboard, mouse);
    mouse.pointerSeen = reader_.start().pointerSeen;
}

bool DemoPlayer::nextEvent(WindowEvent& event) {
    if (!inPass_) {
        beginPass();
        inPass_ = true;
    }
    if (nextEvent_ < events_.size()) {
        event = events_[nextEvent_++];
        return true;
    }
    inPass_ = false;
    // The loop reads the clock after the last event, so advancing here makes a frame recorded as
    // 16 ms measure 16 ms there. Once the demo has ended the clock stands still.
    if (!ended_) clock_.advance(frame_.elapsedMs);
    return false;
}

void DemoPlayer::beginPass() {
    events_.clear();
    states_.clear();
    nextEvent_ = nextState_ = 0;
    if (!ended_) {
        if (!reader_.nextFrame(frame_)) {
            ended_ = true;
            status_ = reader_.status();
        } else if (liveInput_ == LiveInput::EndsDemo && frame_.elapsedMs > MaxPacedFrameMs) {
            ended_ = true;
            status_ = Failure{"the demo is damaged: frame " + std::to_string(reader_.framesRead()) +
                              " claims " + std::to_string(frame_.elapsedMs) + " ms"};
        } else {
            keepPace();
        }
    }
    // Runs after the end too, so quit requests still get through. It may itself end the demo,
    // which is why ended_ is tested again below and the frame's items are then dropped.
    takeLive();
    if (ended_) {
        if (liveInput_ == LiveInput::QuitOnly) events_.push_back({WindowEvent::Quit});
        return;
    }
    for (const DemoItem& item : frame_.items) {
        if (item.isState)
            states_.push_back(item.state);
        else
            events_.push_back(item.event);
    }
}

// Compares running totals, not single frames, so a late frame is made up by the next ones. With 60
// ms replayed and 45 on the wall it waits 15; with 70 on the wall it returns at once.
void DemoPlayer::keepPace() {
    if (!pacing_ || framesPacedOutside()) return; // the browser's animation frame keeps the pace
    if (!paceStarted_) {
        paceStartMs_ = wallClock_.milliseconds();
        paceStarted_ = true;
    }
    paceMs_ += frame_.elapsedMs;
    for (;;) {
        const uint32_t wallMs = wallClock_.milliseconds() - paceStartMs_;
        if (paceMs_ <= wallMs) return;
        uint64_t ahead = paceMs_ - wallMs;
        if (ahead > MaxPacedFrameMs) { // a long wait is cut short
            // Moving the start back counts the cut part as already passed: 5000 ms ahead moves it
            // by 4000 and leaves 1000. Otherwise the following frames would wait for the rest.
            paceStartMs_ -= uint32_t(ahead - MaxPacedFrameMs);
            ahead = MaxPacedFrameMs;
        }
        // Waking for an event that needs no answer goes round again and waits only for the time
        // still left.
        if (live_.waitForEvent(uint32_t(ahead)) && takeLive()) return;
    }
}

bool DemoPlayer::takeLive() {
    const bool endsDemo = liveInput_ == LiveInput::EndsDemo;
    bool answer = false;
    WindowEvent event{WindowEvent::Quit};
    while (live_.nextEvent(event)) {
        switch (event.type) {
        case WindowEvent::CloseRequest:
        case WindowEvent::Quit:
            events_.push_back(event);
            answer = true;
            break;
        case WindowEvent::FocusGained:
            if (endsDemo) events_.push_back(event);
            break;
        case WindowEvent::FocusLost:
            if (!endsDemo) break;
            events_.push_back(event);
            ended_ = answer = true;
            break;
        case WindowEvent::KeyDown:
        case WindowEvent::MouseButtonDown:
        case WindowEvent::PadButtonDown:
            // A press that ends the demo is spent on it; the player's other input is not heard.
            if (endsDemo) ended_ = answer = true;
            break;
        default:
            break;
        }
    }
    return answer;
}

void DemoPlayer::readInput(KeyboardHook& keyboard, MouseHook& mouse) {
    // Once the frame's states are used up, the hooks keep what they hold.
    if (nextState_ < states_.size()) applyInputState(states_[nextState_++], keyboard, mouse);
}

} // namespace kax
