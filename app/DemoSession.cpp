/*
 * Records a run of the application or plays one back, through calls made at set points of the run.
 * Before a replay, prepare opens the demo and checks its archive; afterSettings and afterInput
 * then either put the demo's start into the application or gather the current one and write it as
 * the header. In a replay, beginFrame loads frame_ and waits for its time, and replayItems feeds
 * its items to the application and sets the clock. In a recording, handled and endFrame write the
 * events and frame times. finish comes last, closing the file and reporting.
 */
#include "app/DemoSession.h"

#include "app/Application.h"
#include "game/GameRandom.h"
#include "graphics/Screenshot.h"
#include "platform/display/SdlPresenter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace kax {
namespace {

// A replay waits for its recorded time at most this long per frame (the time a focus loss took).
constexpr uint64_t MaxWaitMs = 1000;

// The result is a copy, so later changes in the hooks do not reach a state already taken.
DemoInputState inputOf(const Application& app) {
    DemoInputState state;
    for (size_t i = 0; i < state.keyDown.size(); ++i) state.keyDown[i] = app.keyboardHook.keyDown[i];
    state.pointerX = app.mouseHook.pointerX;
    state.pointerY = app.mouseHook.pointerY;
    return state;
}

// Replaces all key words, so keys really held down but absent from the demo count as up.
void applyInput(Application& app, const DemoInputState& state) {
    for (size_t i = 0; i < state.keyDown.size(); ++i) app.keyboardHook.keyDown[i] = state.keyDown[i];
    app.mouseHook.pointerX = state.pointerX;
    app.mouseHook.pointerY = state.pointerY;
}

// Quit requests are not input: handled() leaves them out of the demo, and ignores() lets them
// through so that a replay can be closed.
bool isInput(const WindowEvent& event) {
    return event.type != WindowEvent::CloseRequest && event.type != WindowEvent::Quit;
}

// Whether a settings file is the player's own, under whatever name it is given; in doubt it is.
bool isPlayersSettingsFile(const std::string& path) {
    // Errors are collected here instead of thrown, and a path that cannot be resolved counts as
    // the player's own file.
    std::error_code ownError, namedError, sameError;
    const auto own = std::filesystem::weakly_canonical(SettingsStore::defaultPath(), ownError);
    const auto named = std::filesystem::weakly_canonical(path, namedError);
    if (ownError || namedError || own == named) return true;
    // Catches one file under two canonical names, such as hard links.
    return std::filesystem::equivalent(own, named, sameError); // false when either is missing
}

} // namespace

// The store's path is compared at this moment, so the store must already have its final file.
void DemoSession::attach(Application& app) {
    app.demo = this;
    // A replay writes only a settings file named for it, never the player's own.
    if (replaying()) app.settingsStore.setReadOnly(isPlayersSettingsFile(app.settingsStore.path()));
    if (options_.timedemo) {
        // Vsync and the application's own pacing would each cap the frame rate that a timedemo
        // measures.
        SdlPresenter::disableVsync();
        app.framePacing = false;
    }
}

// Applies to the window's live events. The demo's own go straight from replayItems to the
// application.
bool DemoSession::ignores(const WindowEvent& event) const {
    return replaying() && isInput(event);
}

bool DemoSession::prepare(const std::vector<std::string>& archiveFiles, std::string& error) {
    if (!replaying()) return true;
    if (!reader_.open(options_.replay)) {
        error = reader_.error();
        return false;
    }
    uint64_t size = 0, hash = 0;
    if (!fileIdentity(archiveFiles, size, hash)) {
        error = archiveFiles.back() + ": cannot be read";
        return false;
    }
    // The same events only repeat the same game on the same data, so a different size or hash ends
    // the run before it starts.
    if (size != reader_.start().archiveSize || hash != reader_.start().archiveHash) {
        error = options_.replay + ": recorded with another archive than " + archiveFiles.back() +
                " (or in another --language)";
        return false;
    }
    return true;
}

void DemoSession::afterSettings(Application& app) {
    if (replaying()) {
        const DemoStart& start = reader_.start();
        app.settings.gameKeys = start.gameKeys;
        app.settings.colourDepth = start.colourDepth;
        app.settings.highscoreRows = start.highscoreRows;
        // Starting from a new table keeps rows already loaded out of a replay whose demo has none.
        app.highscores = HighscoreTable();
        if (!start.highscoreRows.empty()) app.highscores.setRawBytes(start.highscoreRows);
        seedGameRandom(start.seed);
        // From here the application reads time from the demo's clock, which replayItems moves on
        // frame by frame.
        app.clock = &replayClock_;
        return;
    }
    start_.seed = gameRandomSeed();
    start_.colourDepth = app.settings.colourDepth;
    start_.gameKeys = app.settings.gameKeys;
    const auto rows = app.highscores.rawBytes();
    start_.highscoreRows.assign(rows.begin(), rows.end());
}

// The wall clock is read first in either mode, so earlier loading stays out of the pace and the
// timedemo's figures.
void DemoSession::afterInput(Application& app, const std::vector<std::string>& archiveFiles) {
    firstWallMs_ = paceStartMs_ = wallClock_.milliseconds();
    if (replaying()) {
        applyInput(app, reader_.start().input);
        return;
    }
    if (options_.record.empty()) return;
    // The input completes start_, which afterSettings began, so the header can be written only
    // now.
    start_.input = inputOf(app);
    fileIdentity(archiveFiles, start_.archiveSize, start_.archiveHash);
    if (!writer_.open(options_.record, start_))
        std::fprintf(stderr, "kax: %s cannot be written; nothing is recorded\n", options_.record.c_str());
}

bool DemoSession::beginFrame() {
    if (!replaying()) return true;
    if (!reader_.nextFrame(frame_)) return false;
    // A replay keeps the recorded pace unless it is a timedemo.
    if (options_.timedemo) return true;
    // The totals are compared, not single frames, so a late replay catches up by skipping waits.
    paceMs_ += frame_.elapsedMs;
    const uint32_t wallMs = wallClock_.milliseconds() - paceStartMs_;
    if (paceMs_ <= wallMs) return true;
    const uint64_t ahead = paceMs_ - wallMs;
    // If the replay is 2500 ms ahead, the start moves back by 1500 and the sleep covers the other
    // 1000, so no wait is left over for the next frame.
    if (ahead > MaxWaitMs) paceStartMs_ -= uint32_t(ahead - MaxWaitMs); // a long wait is cut short
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ahead, MaxWaitMs)));
    return true;
}

// Items are applied in file order, so each event meets the keys and pointer that were current when
// it was recorded.
void DemoSession::replayItems(Application& app) {
    for (const DemoItem& item : frame_.items) {
        if (item.isState)
            applyInput(app, item.state);
        else
            app.handleWindowEvent(item.event);
    }
    // Set relative to the last frame's time, so the difference equals the recorded one: 5000 plus
    // 16 gives 5016. It follows the items, which are handled before the clock moves.
    replayClock_.set(app.lastFrameTime + frame_.elapsedMs);
}

// Called with an event the application has dealt with. On a regained focus the state is written
// after the event, and a replay applies the two in that order.
void DemoSession::handled(const WindowEvent& event, Application& app) {
    if (!writer_.isOpen() || !isInput(event)) return;
    writer_.event(event);
    if (event.type == WindowEvent::FocusGained) writer_.inputState(inputOf(app)); // re-read on return
}

void DemoSession::endFrame(uint32_t elapsedMs) {
    writer_.endFrame(elapsedMs);
}

// The count starts at 1, so with every at 10 the frames 1, 11 and 21 are written.
void DemoSession::presented(const Surface& back) {
    ++presentedFrames_;
    if (options_.framesOut.empty() || (presentedFrames_ - 1) % options_.every != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", unsigned(presentedFrames_));
    writeSurfacePng(back, options_.framesOut + name);
}

// The writer is closed in both modes; the rest concerns a replay only.
void DemoSession::finish() {
    writer_.close();
    if (!replaying()) return;
    if (!reader_.error().empty())
        std::fprintf(stderr, "kax: %s: %s\n", options_.replay.c_str(), reader_.error().c_str());
    if (options_.timedemo) {
        // Measured from afterInput to this call, with a guard against dividing by zero when no
        // millisecond has passed.
        const double seconds = double(wallClock_.milliseconds() - firstWallMs_) / 1000.0;
        std::printf("frames %u seconds %.3f fps %.1f\n", unsigned(presentedFrames_), seconds,
                    seconds > 0 ? presentedFrames_ / seconds : 0.0);
        std::fflush(stdout);
    }
}

} // namespace kax
