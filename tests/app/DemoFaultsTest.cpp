// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a careless or hostile user can hand the demo options: folders, links, FIFOs and devices in
// place of files, values no real input has, an archive that cannot be identified, a full disk.

#include "app/Demo.h"
#include "app/DemoRun.h"
#include "tests/app/AppFixture.h"
#include "tests/support/RunCommand.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {
namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t lineCount(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

class DemoFaults : public AppFixture {
protected:
    void SetUp() override {}
    std::string demoFile() const { return dir.path() + "/d.dem"; }

    // Records a few frames of the opening picture into demoFile().
    void recordShortDemo() {
        DemoOptions options;
        options.record = demoFile();
        DemoRun recorder(options);
        const Result<> prepared = recorder.prepare({archiveFile()});
        ASSERT_TRUE(prepared) << prepared.reason();
        start(&recorder);
        for (int i = 0; i < 5; ++i) frame(16);
        app().shutdown();
        destroyProcessObjects();
        ASSERT_TRUE(recorder.finish());
    }
    // Replays demoFile() as fast as it goes with every frame into framesOut; fails with the reason
    // when the replay cannot start, and when the replay itself fails (said on standard error).
    Result<> replayInto(const std::string& framesOut) {
        DemoOptions options;
        options.replay = demoFile();
        options.timedemo = true;
        options.framesOut = framesOut;
        DemoRun player(options);
        if (Result<> prepared = player.prepare({archiveFile()}); !prepared) return prepared;
        start(&player);
        while (app().running()) app().runOnce();
        app().shutdown();
        destroyProcessObjects();
        if (!player.finish()) return Failure{"the replay failed"};
        return {};
    }
};

// The folder is made when it is missing; a frame is never written through a link or into a FIFO,
// and one that cannot be written ends the replay with a message naming it.
TEST_F(DemoFaults, FramesGoOnlyIntoRegularFilesOfAFolderThatIsMadeWhenMissing) {
    recordShortDemo();
    const std::string nested = dir.path() + "/a/b/frames";
    const Result<> intoNested = replayInto(nested);
    EXPECT_TRUE(intoNested) << intoNested.reason();
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/frame-000001.png"));

    const std::string plain = dir.path() + "/plain";
    std::ofstream(plain) << "a file";
    const Result<> intoPlain = replayInto(plain);
    EXPECT_FALSE(intoPlain);
    EXPECT_NE(intoPlain.reason().find(plain), std::string::npos) << intoPlain.reason();

    const std::string linked = dir.path() + "/linked", victim = dir.path() + "/victim";
    std::filesystem::create_directory(linked);
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, linked + "/frame-000001.png");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(replayInto(linked));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(victim), "keep");
    EXPECT_NE(said.find(linked + "/frame-000001.png"), std::string::npos) << said;
    EXPECT_EQ(lineCount(said), 1u) << said;

    const std::string piped = dir.path() + "/piped";
    std::filesystem::create_directory(piped);
    ASSERT_EQ(mkfifo((piped + "/frame-000001.png").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(replayInto(piped)); // and does not wait for a reader
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(piped + "/frame-000001.png"), std::string::npos) << said;
}

// A demo without a frame shows nothing: the timedemo's line says that no time passed, not the
// clock's time since its count began.
TEST_F(DemoFaults, ATimedemoWithoutFramesTakesNoTime) {
    recordShortDemo(); // the archive
    DemoStart start;
    ASSERT_TRUE(identifyArchives(start, {archiveFile()}));
    DemoWriter writer;
    ASSERT_TRUE(writer.open(demoFile(), start));
    writer.close();
    testing::internal::CaptureStdout();
    const Result<> replayed = replayInto("");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("frames 0 seconds 0.000 fps 0.0"), std::string::npos)
        << printed << replayed.reason();
}

// Only a regular file of a bounded size is read as a demo: a folder, a device that never ends, a
// FIFO without a writer and a huge sparse file are each refused with one line.
TEST(DemoFile, OnlyABoundedRegularFileIsReadAsADemo) {
    TempDir dir;
    const std::string folder = dir.path() + "/folder", fifo = dir.path() + "/fifo",
                      sparse = dir.path() + "/sparse";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream out(sparse, std::ios::binary);
        out << "KAXDEMO\n";
    }
    std::filesystem::resize_file(sparse, 2ull << 30);
    for (const std::string& path : {folder, std::string("/dev/zero"), fifo, sparse}) {
        DemoReader reader;
        const Result<> opened = reader.open(path);
        EXPECT_FALSE(opened) << path;
        EXPECT_NE(opened.reason().find(path), std::string::npos) << opened.reason();
        EXPECT_EQ(opened.reason().find('\n'), std::string::npos) << opened.reason();
    }
}

// The same refusal from the game itself: one line, and a status that says it failed.
TEST(Startup, AReplayOfAFolderEndsWithOneLineAndStatusOne) {
    TempDir dir;
    const CommandResult r =
        runCommand("SDL_VIDEODRIVER=dummy '" KAX_BIN_DIR "/kax' --replay '" + dir.path() + "' 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
}

// Crafted values beyond what real input has are handed on within its ranges, so that no
// arithmetic of the game overflows on them.
TEST(DemoFile, ValuesBeyondRealInputAreBroughtIntoItsRange) {
    TempDir dir;
    const std::string path = dir.path() + "/d.dem";
    {
        DemoStart start;
        start.input.pointerX = INT_MIN + 1;
        start.input.pointerY = INT_MAX;
        DemoWriter writer;
        const Result<> opened = writer.open(path, start);
        ASSERT_TRUE(opened) << opened.reason();
        writer.event({WindowEvent::MouseMove, 0, 0, INT_MAX, INT_MIN});
        writer.event({WindowEvent::MouseWheel, 0, 0, 0, 1 << 30});
        writer.event({WindowEvent::PadStick, 0, 0, 1 << 20, -(1 << 20)});
        writer.inputState({{}, -5, 100000});
        writer.endFrame(0x80000000u);
    }
    DemoReader reader;
    const Result<> opened = reader.open(path);
    ASSERT_TRUE(opened) << opened.reason();
    EXPECT_EQ(reader.start().input.pointerX, 0);
    EXPECT_EQ(reader.start().input.pointerY, DemoMaxY);
    DemoFrame frame;
    ASSERT_TRUE(reader.nextFrame(frame));
    EXPECT_EQ(frame.elapsedMs, DemoMaxFrameMs);
    ASSERT_EQ(frame.items.size(), 4u);
    EXPECT_EQ(frame.items[0].event.x, DemoMaxX);
    EXPECT_EQ(frame.items[0].event.y, 0);
    EXPECT_EQ(frame.items[1].event.y, DemoMaxNotches);
    EXPECT_EQ(frame.items[2].event.x, 32767);
    EXPECT_EQ(frame.items[2].event.y, -32768);
    EXPECT_EQ(frame.items[3].state.pointerX, 0);
    EXPECT_EQ(frame.items[3].state.pointerY, DemoMaxY);
}

// Without the archive's identity a replay would later refuse the demo as one of another archive:
// the recorder says so at the start and records nothing.
TEST_F(DemoFaults, ARecordingWithoutTheArchivesIdentityIsRefusedAtTheStart) {
    DemoOptions options;
    options.record = demoFile();
    DemoRun recorder(options);
    const Result<> prepared = recorder.prepare({dir.path() + "/gone.stg"});
    ASSERT_TRUE(prepared) << prepared.reason();
    testing::internal::CaptureStderr();
    start(&recorder);
    const std::string said = testing::internal::GetCapturedStderr();
    frame(16);
    app().shutdown();
    destroyProcessObjects();
    EXPECT_FALSE(recorder.finish());
    EXPECT_NE(said.find("nothing is recorded"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(demoFile()));
}

// A write that fails (here the file size limit, as a full disk would) is said once, and the run
// ends as a failure.
TEST_F(DemoFaults, AFailedWriteIsSaidOnceAndTheRunFails) {
    DemoOptions options;
    options.record = demoFile();
    DemoRun recorder(options);
    const Result<> prepared = recorder.prepare({archiveFile()});
    ASSERT_TRUE(prepared) << prepared.reason();
    start(&recorder);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = std::filesystem::file_size(demoFile()) + 16;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 200; ++i) frame(16); // more than a second of frames: the file is flushed
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    app().shutdown();
    destroyProcessObjects();
    EXPECT_FALSE(recorder.finish());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find(demoFile()), std::string::npos) << said;
}

} // namespace
} // namespace kax
