// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game playing by itself while nobody is at it. Around the window's events of a player's run:
// after IdleMs without input in the hub's start state, a recorded game (kax-attract.dem beside the
// archive) plays from the hub through a DemoPlayer, whose recorded times are the loop's clock
// meanwhile, so it plays as it was recorded. Any key, click or gamepad button ends it at once, even
// in the middle of a frame's wait; the player's other input is not heard while it plays. The demo
// is read and checked against the archive only when it is first wanted.

#include "app/AttractHost.h"
#include "app/DemoPlayer.h"
#include "app/EventSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kax {

// The demo's file name, beside the archive.
inline constexpr const char* AttractDemoFile = "kax-attract.dem";
// A champion's run there (or the file the setting ChampionDemo names) is played in its place, with
// the champion's name on the "Demo" sign.
inline constexpr const char* ChampionDemoFile = "champion.dem";

class AttractMode final : public EventSource {
public:
    static constexpr uint32_t IdleMs = 30000;

    AttractMode(EventSource& window, AttractHost& host) : window_(window), host_(host), clock_(window) {}

    // The demo to play and the archive files it must have been recorded with; nothing is read yet.
    void setDemo(std::string demoPath, std::vector<std::string> archiveFiles);
    // Off: the demo's frames follow one another without waiting for their recorded times.
    void setPacing(bool on) { pacing_ = on; }
    // A demo is set and has not been refused.
    bool available() const { return available_; }
    bool playing() const { return demo_.has_value(); }
    // Plays a table row's recorded run from the next pass on, as the idle demo plays (from the hub),
    // with the row's name on the "Demo" sign; at its end, or at any key, click or gamepad button,
    // the hub's table comes back. A run not recorded with the archive files is refused with one line.
    void watch(std::string runPath, std::string name, std::vector<std::string> archiveFiles);
    bool watching() const { return playing() && watching_; }

    // Whether an event is someone at the game: it starts the idle time anew.
    static bool isInput(const WindowEvent& event);

    bool nextEvent(WindowEvent& event) override;
    void readInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    bool waitForEvent(uint32_t timeoutMs) override { return window_.waitForEvent(timeoutMs); }
    Clock& clock() override { return clock_; }

private:
    // The window's clock, standing for the demo's recorded times while it plays; afterwards it goes
    // on from there with the window's.
    class AttractClock final : public Clock {
    public:
        explicit AttractClock(EventSource& window) : window_(window) {}
        uint32_t milliseconds() override;
        // From heldAt on (where the loop last read the time), the demo's recorded times: its first
        // frame takes just its own recorded time.
        void hold(Clock& demo, uint32_t heldAt);
        void release();

    private:
        EventSource& window_;
        Clock* demo_ = nullptr;
        uint32_t offset_ = 0;
        uint32_t heldAt_ = 0;
    };

    void beginPass();
    void begin();
    // The watched run instead of the idle demo.
    void beginWatching();
    // The opened demo plays from the next frame on; watchedRow: a row's run, with its name.
    void play(const std::string* watchedRow);
    // Opens path as the demo, checked against the archive files when given; false, said on
    // standard error, when it cannot be played.
    bool open(const std::string& path, const std::vector<std::string>* archiveFiles);
    std::vector<std::string> withLanguage(const std::vector<std::string>& archiveFiles) const;
    void end();
    // Says why the demo cannot be played; the hub then waits without it.
    void refuse(const std::string& reason);

    EventSource& window_;
    AttractHost& host_;
    AttractClock clock_;
    std::string path_;
    std::vector<std::string> archiveFiles_;
    bool checked_ = false; // the demo was found to be of this archive
    std::optional<DemoPlayer> demo_;
    bool pacing_ = true;
    bool available_ = false;
    bool inPass_ = false;
    bool reachedGame_ = false;
    uint32_t idleSince_ = 0;
    uint32_t passEndMs_ = 0; // the time when the last pass's events were all taken
    std::string watchPath_;  // a run to watch from the next pass on
    bool watching_ = false;  // a row's run plays (or is to), not the idle demo
    std::string watchName_;  // its row's name
    std::vector<std::string> watchArchives_;
};

} // namespace kax
