// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Demos: a recorded game replays to the same frames and score; damaged, foreign and cut-short files
// are told apart.

#include "app/Demo.h"

#include "app/DemoRun.h"
#include "game/GameScene.h"
#include "platform/window/VirtualKeys.h"
#include "storage/ArchiveWriter.h"
#include "tests/app/AppFixture.h"
#include "tests/support/AimAtFigure.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace kax {
namespace {

// Plays a scripted game while recording it, replays it three times and compares scene, score and
// picture, then works on demo files directly as bytes. During the recording, input enters through
// frame(); in a replay runOnce() gets it from the DemoRun handed to start(). A DemoRun is prepared
// before start() and has to outlive the process objects, which are destroyed after shutdown(). The
// file tests start no app: smallDemo() writes a file with known content, which a DemoReader or
// prepare() alone then accepts or refuses.
class DemoTest : public AppFixture {
protected:
    // Replaces the inherited set-up with nothing, because the test itself calls start() once its
    // recorder or player is prepared.
    void SetUp() override {}

    std::vector<uint8_t> backBuffer() const {
        // The pixels are copied, whole rows by pitch, so that the picture can still be compared
        // after the app that drew it has been shut down.
        const Surface& back = *app().display().back;
        const uint8_t* pixels = back.pixels();
        return {pixels, pixels + size_t(back.pitch()) * back.height()};
    }
    std::string demoFile() const { return dir.path() + "/game.dem"; }
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the comparison byte for byte.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The braces fill type, key, button, x and y in this order; a key event leaves the last three at
// their defaults.
WindowEvent key(uint8_t vk, bool down) {
    return {down ? WindowEvent::KeyDown : WindowEvent::KeyUp, vk};
}
WindowEvent move(int32_t x, int32_t y) {
    return {WindowEvent::MouseMove, 0, 0, x, y};
}
WindowEvent button(uint8_t b, bool down, int32_t x, int32_t y) {
    return {down ? WindowEvent::MouseButtonDown : WindowEvent::MouseButtonUp, 0, b, x, y};
}

TEST_F(DemoTest, ARecordedGameReplaysToItsScoreAndItsLastFrameBitForBit) {
    DemoOptions recording;
    recording.record = demoFile();
    DemoRun recorder(recording);
    const Result<> prepared = recorder.prepare({archiveFile()});
    ASSERT_TRUE(prepared) << prepared.reason();
    // Has to be set before defaultPath() is asked on the next line, and stays in force for the
    // replays, which must recognise the same file as the player's.
    ScopedEnvironment config("XDG_CONFIG_HOME", dir.path()); // the player's file lies in dir
    settingsPath = SettingsStore::defaultPath();
    seed = 31337; // a game in which the shots below score
    start(&recorder);
    frame(16, {key(VkF2, true), key(VkF2, false)});
    // Shots over the whole playfield with both weapons, reloads, scrolling, a pause, a focus loss.
    for (int i = 0; i < 600; ++i) {
        // The places follow from i alone, with x from 20 to 619 and y from 60 to 439. For i = 7
        // they are 20 + 371 = 391 and 60 + 217 = 277.
        const int32_t x = 20 + (i * 53) % 600, y = 60 + (i * 31) % 380;
        std::initializer_list<WindowEvent> none = {};
        // While paused a click works the pause panel, and its options would change the stored
        // settings the replay starts from: the pause only waits for the key that ends it.
        if (theGameScene->paused() && i % 100 != 40 && i % 100 != 45) {
            frame(16 + i % 5, none);
            continue;
        }
        // Every fourth step tries to hit a figure. When none is found the step falls through to
        // the conditions below, of which the first that fits wins: i = 60 then shoots at 200, 400
        // because it is divisible by 3.
        const std::optional<Point> target =
            i % 4 == 0 ? aimAtFigure(*theGameScene, uint32_t(i)) : std::nullopt;
        if (target)
            frame(16 + i % 7, {move(target->x, target->y), button(0, true, target->x, target->y),
                               button(0, false, target->x, target->y)});
        else if (i % 3 == 0)
            frame(16 + i % 7, {move(x, y), button(0, true, x, y), button(0, false, x, y)});
        else if (i % 20 == 7)
            frame(16, {button(1, true, x, y), button(1, false, x, y)});
        else if (i % 100 == 57)
            frame(16,
                  {button(1, true, x, y), button(1, false, x, y), key(VkSpace, true), key(VkSpace, false)});
        else if (i % 100 == 40)
            frame(20, {key(VkPause, true), key(VkPause, false)});
        else if (i % 100 == 45)
            frame(20, {key(VkPause, true), key(VkPause, false), key(VkLeft, true)});
        else if (i == 300)
            frame(10, {{WindowEvent::FocusLost}});
        else if (i == 301)
            frame(3000, {{WindowEvent::FocusGained}});
        else
            frame(16 + i % 5, none);
    }
    // The loop can leave the left key held down, so it is released before the game runs out in
    // steps of 100 ms.
    frame(16, {key(VkLeft, false), move(320, 240)});
    while (app().scenes().state() == SceneGame) frame(100);
    frame(16);
    const int32_t score = theGameScene->score();
    // A score of 0 would make the comparison with the replays nearly worthless, as a replay in
    // which no shot counted would pass too.
    EXPECT_GT(score, 0);
    const std::vector<uint8_t> lastFrame = backBuffer();
    app().shutdown();
    destroyProcessObjects();
    EXPECT_TRUE(recorder.finish());
    // The player's table as it was before the game, so that a replay writing it would show.
    const std::string playersFile = settingsPath;
    const auto defaults = HighscoreTable().rawBytes();
    SettingsStore players(playersFile);
    ASSERT_TRUE(writeTableValue(players, {defaults.begin(), defaults.end()}));
    const std::string playersText = readText(playersFile);

    // A replay writes no settings to the player's own file, under any name; a file named for it is
    // written as the game writes its settings.
    struct Replay {
        std::string settings;
        bool written;
    };
    // The second name leads to the player's file by a detour through "..", so comparing the paths
    // as text would not recognise it. The third is a file of its own and has to receive the
    // scores.
    const Replay replays[] = {{playersFile, false},
                              {dir.path() + "/kax/../kax/settings.reg", false},
                              {dir.path() + "/named.reg", true}};
    for (const Replay& r : replays) {
        DemoOptions replaying;
        replaying.replay = demoFile();
        replaying.timedemo = true; // as fast as it goes
        DemoRun player(replaying);
        const Result<> ready = player.prepare({archiveFile()});
        ASSERT_TRUE(ready) << ready.reason();
        seed.reset(); // the replay takes the demo's
        // Puts the random numbers into another state than the recording's, so that an equal score
        // has to come from the seed in the demo.
        seedGameRandom(1);
        settingsPath = r.settings;
        start(&player);
        while (app().running()) app().runOnce();
        // Scene, score and picture are read while the app is still up; shutdown() comes only after
        // them.
        EXPECT_EQ(app().scenes().state(), SceneHighscore);
        EXPECT_EQ(theGameScene->score(), score);
        EXPECT_TRUE(backBuffer() == lastFrame);
        app().shutdown();
        EXPECT_TRUE(player.finish());
        destroyProcessObjects(); // before the demo goes
        // Compared after shutdown and destruction, so that a late write to the player's file would
        // show as well.
        EXPECT_EQ(readText(playersFile), playersText) << r.settings;
        if (r.written) {
            EXPECT_NE(readText(r.settings).find("\"HiScore\""), std::string::npos) << r.settings;
        }
    }
}

// A demo of three frames, as bytes.
std::vector<uint8_t> smallDemo(const std::string& path, const DemoStart& start) {
    {
        // The writer gets no close() call: the end of this block finishes the file, and it has to
        // come before the bytes are read back below.
        DemoWriter writer;
        const Result<> opened = writer.open(path, start);
        EXPECT_TRUE(opened) << opened.reason();
        writer.event(key(VkF2, true));
        writer.endFrame(16);
        writer.inputState({{1, 2, 3, 4, 5, 6, 7, 8}, 10, 20});
        writer.endFrame(17);
        writer.event(button(0, true, 5, 6));
        writer.endFrame(18);
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's whole content. The unnamed stream is closed at the end of the statement, so
// a reader can open the path right after the call.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Three stages share one path: a run's start makes the round trip, then a version 1 file is read
// frame by frame, and at last altered copies of that file are tried. Each stage overwrites the
// file of the one before.
TEST(DemoFile, KeepsWhatItRecordedAndNamesWhatIsWrongWithABadFile) {
    TempDir dir;
    const std::string path = dir.path() + "/d.dem";
    DemoStart start;
    start.seed = 0x12345678;
    start.colourDepth = 24;
    start.gameKeys = {0x41, 0xFF, 0x44};
    start.highscoreRows.assign(200, 7);
    // Too large for a signed 32-bit number, so a size narrowed to one would not come back equal.
    start.archiveSize = 4000000000ull;
    start.archiveHash = 0x0123456789ABCDEFull;
    start.input = {{0, 0, 0, 0, 1u << 5, 0, 0, 0}, 3, 470};
    // A run's start comes back as it was written.
    DemoStart run = start;
    run.language = DemoLanguageEnglish;
    run.pointerSeen = false;
    run.beginsInGame = true;
    run.playerName = "Zo\xEB";
    smallDemo(path, run);
    DemoReader runReader;
    const Result<> runOpened = runReader.open(path);
    ASSERT_TRUE(runOpened) << runOpened.reason();
    EXPECT_TRUE(runReader.start() == run);

    start.version = 1; // the cases below keep to its layout
    const std::vector<uint8_t> bytes = smallDemo(path, start);

    DemoReader reader;
    const Result<> opened = reader.open(path);
    ASSERT_TRUE(opened) << opened.reason();
    EXPECT_TRUE(reader.start() == start);
    DemoFrame frame;
    ASSERT_TRUE(reader.nextFrame(frame));
    EXPECT_EQ(frame.elapsedMs, 16u);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].event.vk, VkF2);
    ASSERT_TRUE(reader.nextFrame(frame));
    // The same frame object is passed in again and holds one item, not two: nextFrame() replaces
    // the items of the frame before.
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_TRUE(frame.items[0].isState);
    EXPECT_EQ(frame.items[0].state.pointerY, 20);
    ASSERT_TRUE(reader.nextFrame(frame));
    EXPECT_EQ(frame.items[0].event.button, 0);
    // False alone does not tell the end from damage; only the status on the next line shows that
    // the file ended as it should.
    EXPECT_FALSE(reader.nextFrame(frame));
    EXPECT_TRUE(reader.status()) << reader.status().reason();

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool opens;
        uint32_t frames; // replayed before the end
        const char* error;
    };
    // Each call alters one byte of a fresh copy, so a case differs from the intact file in that
    // byte alone and the cases do not affect each other.
    auto changed = [&](size_t at, uint8_t value) {
        auto copy = bytes;
        copy[at] = value;
        return copy;
    };
    // The sum is 280 for the version 1 layout. The 200 is the length given to highscoreRows above,
    // and the two must change together. The damaged byte then lies at 280 + 12 + 5 = 297, behind
    // the first frame, which is why one frame still plays.
    const size_t headerSize = 8 + 4 * 3 + 3 + 1 + 200 + 16 + 40;
    const Case cases[] = {
        {"foreign", {'h', 'e', 'l', 'l', 'o'}, false, 0, "not a Kax demo"},
        {"later version", changed(8, 3), false, 0, "demo version 3"},
        {"a depth no display offers", changed(16, 8), false, 0, "at 8 bits per pixel"},
        {"header cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), false, 0,
         "damaged or cut short"},
        {"damaged record", changed(headerSize + 12 + 5, 'Q'), true, 1, "damaged after frame 1"},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 7), true, 2,
         "cut short after frame 2"},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.file);
        DemoReader r;
        const Result<> opened = r.open(path);
        // Stops the test on a mismatch, because the frame count and the choice of the reason below
        // both depend on whether the file opened.
        ASSERT_EQ(opened.ok(), c.opens) << c.what;
        uint32_t frames = 0;
        while (c.opens && r.nextFrame(frame)) ++frames;
        EXPECT_EQ(frames, c.frames) << c.what;
        const std::string& reason = opened ? r.status().reason() : opened.reason();
        EXPECT_NE(reason.find(c.error), std::string::npos) << c.what << ": " << reason;
    }
}

std::vector<uint8_t> packed(std::initializer_list<std::pair<const char*, const char*>> files) {
    ArchiveWriter writer;
    // The length comes from strlen, so the text goes in without its terminating zero.
    for (const auto& [path, text] : files) writer.add(path, {text, text + std::strlen(text)});
    return writer.build();
}

// A demo replays only with the archive it was recorded with; a run (version 2) also with one whose
// only change is the collector's key, as a competition's own archive has.
TEST(DemoFile, AReplayWantsTheArchiveItWasRecordedWith) {
    TempDir dir;
    const std::string archive = dir.path() + "/kax.stg", demo = dir.path() + "/d.dem";
    const auto original = packed({{"a.txt", "x"}, {"Data.txt", "key 1"}});
    // Besides the key, the order of the two files is turned round; the version 2 case still has to
    // replay, so the order must not count there.
    const auto otherKey = packed({{"Data.txt", "key 2"}, {"a.txt", "x"}});
    const auto otherFile = packed({{"a.txt", "y"}, {"Data.txt", "key 1"}});
    struct Case {
        uint32_t version;
        const std::vector<uint8_t>& replayedWith;
        bool replays;
    } cases[] = {{1, original, true}, {1, otherKey, false}, {1, otherFile, false},
                 {2, original, true}, {2, otherKey, true},  {2, otherFile, false}};
    for (const Case& c : cases) {
        writeBytes(archive, original);
        DemoStart start;
        start.version = c.version;
        // Has to run while the original still lies at this path, and after the version is set,
        // since what counts as the same archive depends on it. The other content is written to the
        // same path only afterwards.
        ASSERT_TRUE(identifyArchives(start, {archive}));
        smallDemo(demo, start);
        writeBytes(archive, c.replayedWith);
        DemoOptions options;
        options.replay = demo;
        // prepare() alone makes the decision, so no app has to be started for it.
        const Result<> prepared = DemoRun(options).prepare({archive});
        EXPECT_EQ(prepared.ok(), c.replays) << "version " << c.version << ": " << prepared.reason();
        if (!c.replays) {
            EXPECT_NE(prepared.reason().find("recorded with another archive"), std::string::npos)
                << prepared.reason();
        }
    }
}

// A demo played in English holds the identity of the archive and its translation together: it
// replays only with both, and a German one only without the translation.
TEST(DemoFile, AReplayWantsTheLanguageItWasRecordedIn) {
    TempDir dir;
    const std::string archive = dir.path() + "/kax.stg", english = dir.path() + "/kax-en.stg";
    writeBytes(archive, {1, 2, 3});
    writeBytes(english, {4, 5});
    const std::vector<std::string> german = {archive}, both = {archive, english};
    for (const auto& [recorded, replayed, replays] : {std::tuple{german, german, true},
                                                      {german, both, false},
                                                      {both, both, true},
                                                      {both, german, false}}) {
        DemoStart start;
        // The files hold just a few raw bytes, which is enough for the identity of version 1.
        start.version = 1;
        ASSERT_TRUE(identifyArchives(start, recorded));
        smallDemo(dir.path() + "/d.dem", start);
        DemoOptions options;
        options.replay = dir.path() + "/d.dem";
        const Result<> prepared = DemoRun(options).prepare(replayed);
        EXPECT_EQ(prepared.ok(), replays) << recorded.size() << " files recorded, " << replayed.size()
                                          << " replayed: " << prepared.reason();
    }
    // A list with a missing file yields no identity in either version. For version 1 the missing
    // file must be the cause, as the first one was identified on its own above.
    for (uint32_t version : {1u, 2u}) {
        DemoStart start;
        start.version = version;
        EXPECT_FALSE(identifyArchives(start, {archive, dir.path() + "/missing.stg"}));
    }
}

} // namespace
} // namespace kax
