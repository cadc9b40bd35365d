// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoRun.h"

#include "app/Application.h"
#include "graphics/Screenshot.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"

#include <cstdio>
#include <filesystem>

namespace kax {
namespace {

// Whether a settings file is the player's own, under whatever name it is given; in doubt it is.
bool isPlayersSettingsFile(const std::string& path) {
    // The error_code overloads report a failed lookup here instead of throwing, and a failure then
    // counts as the player's own file.
    std::error_code ownError, namedError, sameError;
    const auto own = std::filesystem::weakly_canonical(SettingsStore::defaultPath(), ownError);
    const auto named = std::filesystem::weakly_canonical(path, namedError);
    if (ownError || namedError || own == named) return true;
    // Finds one file behind two names that differ even in canonical form, such as hard links.
    return std::filesystem::equivalent(own, named, sameError); // false when either is missing
}

} // namespace

// Recording.

bool DemoRecorder::begin(DemoStart start) {
    // Without the archive's identity a replay could not tell the demo's archive from another one.
    if (!identifyArchives(start, archiveFiles_)) {
        reportDiagnostic(archiveFiles_.back() + " cannot be read to identify it; nothing is recorded");
        failed_ = true;
        return false;
    }
    const Result<> opened = writer_.open(path_, start);
    if (opened) return true;
    reportDiagnostic(path_ + ": " + opened.reason() + "; nothing is recorded");
    failed_ = true;
    return false;
}

// A write error is said once; the game went on without the rest of the demo.
bool DemoRecorder::finish() {
    writer_.close();
    if (!failed_ && !writer_.status()) {
        reportDiagnostic(path_ + ": " + writer_.status().reason() + "; the demo is incomplete");
        failed_ = true;
    }
    return !failed_;
}

// The shown frames.

void FrameDump::presented(const Surface& back) {
    if (presentedFrames_++ == 0) startMs_ = wallClock_.milliseconds();
    if (failed_ || options_.framesOut.empty() || (presentedFrames_ - 1) % options_.every.value_or(1) != 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", unsigned(presentedFrames_));
    const std::string path = options_.framesOut + name;
    const Result<> written = writeSurfacePng(back, path);
    if (written) return;
    reportDiagnostic(path + ": " + written.reason() + "; the replay stops");
    failed_ = true;
    replay_.stop();
}

void FrameDump::report() {
    if (!options_.timedemo) return;
    // The count begins with the first shown frame; without one no time passed.
    const double seconds = presentedFrames_ > 0 ? double(wallClock_.milliseconds() - startMs_) / 1000.0 : 0.0;
    std::printf("frames %u seconds %.3f fps %.1f\n", unsigned(presentedFrames_), seconds,
                seconds > 0 ? presentedFrames_ / seconds : 0.0);
    std::fflush(stdout);
}

// The run's demo.

Result<> DemoRun::prepare(const std::vector<std::string>& archiveFiles) {
    archiveFiles_ = archiveFiles;
    if (options_.replay.empty()) return {};
    if (Result<> opened = reader_.open(options_.replay); !opened) return opened;
    switch (const ArchiveMatch match = matchArchive(reader_.start(), archiveFiles)) {
    case ArchiveMatch::Same:
        break;
    case ArchiveMatch::Unreadable:
        return archiveCheck(match, archiveFiles);
    case ArchiveMatch::Another: // a demo of the other language plays with --language
        return Failure{options_.replay + ": " + archiveCheck(match, archiveFiles).reason() +
                       " (or in another --language)"};
    }
    if (!options_.framesOut.empty() && !makeDirectories(options_.framesOut))
        return Failure{options_.framesOut + ": no folder for the frames can be made there"};
    return {};
}

void DemoRun::setUp(RunSetup& setup, EventSource& windowEvents) {
    if (!options_.record.empty()) {
        recorder_ = std::make_unique<DemoRecorder>(options_.record, archiveFiles_);
        setup.recorder = recorder_.get();
    }
    if (!options_.replay.empty()) {
        replay_ = std::make_unique<DemoPlayer>(windowEvents, LiveInput::QuitOnly, std::move(reader_));
        frames_ = std::make_unique<FrameDump>(options_, *replay_);
        replay_->setPacing(!options_.timedemo);
        setup.replay = replay_.get();
        setup.frames = frames_.get();
        if (options_.timedemo) setup.framePacing = false;
        // A replay writes only a settings file named for it, never the player's own.
        setup.settingsReadOnly = isPlayersSettingsFile(
            setup.settingsFile.empty() ? SettingsStore::defaultPath() : setup.settingsFile);
    }
}

bool DemoRun::finish(bool runFailed) {
    bool done = true;
    if (recorder_) done = recorder_->finish() && done;
    if (replay_) {
        if (!replay_->status()) reportDiagnostic(options_.replay + ": " + replay_->status().reason());
        if (!runFailed) frames_->report();
        done = !frames_->failed() && done;
    }
    return done;
}

} // namespace kax
