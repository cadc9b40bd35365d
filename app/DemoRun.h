// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo the command line asks of a run (--record, --replay with --timedemo and --frames-out):
// a recording is written by the frame loop from the run's start; a replay is a DemoPlayer as the
// loop's event source, its shown frames written into a folder when asked. Without demo options it
// adds nothing.

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/DemoPlayer.h"
#include "app/EventSource.h"
#include "app/FrameLoop.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax {

struct RunSetup;

// A run recorded into a demo file.
class DemoRecorder {
public:
    DemoRecorder(std::string path, std::vector<std::string> archiveFiles)
        : path_(std::move(path)), archiveFiles_(std::move(archiveFiles)) {}

    // Creates the file with the run's start and the archive's identity; false (said on stderr)
    // when nothing can be recorded.
    bool begin(DemoStart start);
    DemoWriter& writer() { return writer_; }
    // Closes the file; false when nothing or not everything could be recorded (said on stderr).
    bool finish();

private:
    std::string path_;
    std::vector<std::string> archiveFiles_;
    DemoWriter writer_;
    bool failed_ = false;
};

// A replay's shown frames, every Nth into a folder as PNG files, and a timedemo's figures.
class FrameDump final : public FrameSink {
public:
    // A frame that cannot be written stops the replay.
    FrameDump(const DemoOptions& options, DemoPlayer& replay) : options_(options), replay_(replay) {}
    void presented(const Surface& back) override;
    // A frame could not be written; the replay stops.
    bool failed() const { return failed_; }
    // Prints the timedemo's frames per second.
    void report();

private:
    const DemoOptions& options_;
    DemoPlayer& replay_;
    SystemClock wallClock_;
    uint32_t startMs_ = 0; // when the first frame was shown
    uint32_t presentedFrames_ = 0;
    bool failed_ = false;
};

// The demo of a run, or none.
class DemoRun {
public:
    explicit DemoRun(DemoOptions options = {}) : options_(std::move(options)) {}

    // Opens the demo to replay, checks it against the archive files (the archive and, in English,
    // its translation) and creates the folder for its frames; fails with a one-line reason.
    Result<> prepare(const std::vector<std::string>& archiveFiles);
    // Puts the demo into the run, around the window's events. A replay's settings store writes
    // nothing when it is the player's own file; a file named with --settings is written as the game
    // writes it.
    void setUp(RunSetup& setup, EventSource& windowEvents);
    // Closes a recording, reports a replay's end (its timedemo figures only when the run itself did
    // not fail, as a run that never showed its frames has none to give); false when the demo failed
    // (said on stderr).
    bool finish(bool runFailed = false);

private:
    DemoOptions options_;
    std::vector<std::string> archiveFiles_;
    std::unique_ptr<DemoRecorder> recorder_;
    std::unique_ptr<DemoPlayer> replay_;
    std::unique_ptr<FrameDump> frames_;
    DemoReader reader_; // opened by prepare, played from setUp on
};

} // namespace kax
