#pragma once
// A demo being recorded or replayed by the game mode (--record, --replay), and the timedemo and
// frame dump of a replay. The Application calls it at a few places of its start-up and its loop;
// without a session the game runs as it always does.

#include "app/Demo.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

class Application;
class Surface;

struct DemoOptions {
    std::string record;    // --record FILE
    std::string replay;    // --replay FILE
    bool timedemo = false; // --timedemo: no vsync, no waiting; frames per second at the end
    std::string framesOut; // --frames-out DIR: every Nth presented frame as a PNG
    uint32_t every = 1;    // --every N
};

class DemoSession {
public:
    explicit DemoSession(DemoOptions options) : options_(std::move(options)) {}

    // Becomes the application's session. A replay's settings store writes nothing when it is the
    // player's own file; a file named with --settings is written as the game writes it.
    void attach(Application& app);
    // Opens the demo to replay and checks it against the archive files (the archive and, in English,
    // its translation); false with a one-line reason.
    bool prepare(const std::vector<std::string>& archiveFiles, std::string& error);
    bool replaying() const { return !options_.replay.empty(); }
    bool timedemo() const { return options_.timedemo; }

    // After the settings are read: a replay takes the demo's, a recording notes them.
    void afterSettings(Application& app);
    // After the input is installed: a replay takes the demo's held keys and pointer, a recording
    // opens its file with everything it started from.
    void afterInput(Application& app, const std::vector<std::string>& archiveFiles);
    // Before a pass of the loop; false when the replay is over.
    bool beginFrame();
    // Replays the frame's events and input states after the window's own (of which a replay
    // keeps only the quit requests).
    void replayItems(Application& app);
    uint32_t frameElapsed() const { return frame_.elapsedMs; }
    // A replay hears only its own input from the window, and its quit requests.
    bool ignores(const WindowEvent& event) const;
    // A recording notes what the loop handles.
    void handled(const WindowEvent& event, Application& app);
    void endFrame(uint32_t elapsedMs);
    void presented(const Surface& back);
    // Closes the recording, reports a replay's end and the timedemo's figures.
    void finish();

private:
    DemoOptions options_;
    DemoReader reader_;
    DemoWriter writer_;
    DemoStart start_;
    DemoFrame frame_;
    ManualClock replayClock_;
    SystemClock wallClock_;
    uint32_t firstWallMs_ = 0;
    uint32_t paceStartMs_ = 0; // when the replayed time began, on the wall clock
    uint64_t paceMs_ = 0;      // the recorded time replayed so far
    uint32_t presentedFrames_ = 0;
    bool started_ = false;
};

} // namespace kax
