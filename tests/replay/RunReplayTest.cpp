// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game played in the game mode keeps its run; replayed headless it ends with the same score after
// the same frames. A run of another archive, a damaged one, one with its shots taken out and one
// beyond the limits are told apart, and so is an English run whose translation is missing; an archive whose
// only change is the collector's key replays it.

#include "replay/RunReplay.h"

#include "app/Application.h"
#include "app/DemoRun.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "platform/window/VirtualKeys.h"
#include "storage/ArchiveWriter.h"
#include "tests/support/AimAtFigure.h"
#include "tests/support/BuiltGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kax {
namespace {

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The built archive with one file's bytes replaced.
std::vector<uint8_t> archiveWith(const std::string& path, const std::string& bytes) {
    StorageArchive archive;
    EXPECT_TRUE(archive.open(BuiltArchive));
    std::vector<std::string> files;
    archive.forEachFile([](void* context, const std::string& file,
                           uint32_t) { static_cast<std::vector<std::string>*>(context)->push_back(file); },
                        &files);
    ArchiveWriter writer;
    for (const std::string& file : files) {
        ArchiveEntry entry(&archive);
        EXPECT_TRUE(archive.lookup(file, entry));
        if (file == path)
            writer.add(file, {bytes.begin(), bytes.end()});
        else
            writer.add(file, {entry.data, entry.data + entry.dataSize});
    }
    return writer.build();
}

// The run with every mouse button event taken out.
std::vector<uint8_t> withoutShots(const std::vector<uint8_t>& run) {
    DemoReader reader;
    EXPECT_TRUE(reader.openBytes(run, "run"));
    DemoWriter writer;
    writer.openInMemory(reader.start());
    copyFrames(reader, writer, [](const DemoItem& item, DemoWriter& to) {
        if (item.isState || (item.event.type != WindowEvent::MouseButtonDown &&
                             item.event.type != WindowEvent::MouseButtonUp))
            copyItem(item, to);
    });
    writer.close();
    return writer.bytes();
}

// The run as if it had been played in English.
std::vector<uint8_t> inEnglish(const std::vector<uint8_t>& run) {
    DemoReader reader;
    EXPECT_TRUE(reader.openBytes(run, "run"));
    DemoStart start = reader.start();
    start.language = DemoLanguageEnglish;
    DemoWriter writer;
    writer.openInMemory(start);
    copyFrames(reader, writer);
    writer.close();
    return writer.bytes();
}

class RunReplay : public ::testing::Test {
protected:
    // A whole game from the hub, aimed shots among misses, played to its end in the game mode.
    static void SetUpTestSuite() {
        BuiltGame game;
        Application& app = game.app();
        game.start();
        app.beginLoop();
        game.frame(16, {{WindowEvent::KeyDown, VkSpace}, {WindowEvent::KeyUp, VkSpace}}); // to the hub
        game.frame(16,
                   {{WindowEvent::KeyDown, VkF2}, {WindowEvent::KeyUp, VkF2}}); // a new game, its first frame
        framesPlayed = 1;
        for (uint32_t i = 0; app.scenes().state() == SceneGame; ++i) {
            const std::optional<Point> target = aimAtFigure(*theGameScene, i);
            const Point at = target && i % 3 != 0 ? *target : Point{int32_t(40 + i * 37 % 560), 100};
            if (theGameScene->ammo() == 0)
                game.frame(20 + i % 13, {{WindowEvent::MouseButtonDown, 0, 1, at.x, at.y},
                                         {WindowEvent::MouseButtonUp, 0, 1, at.x, at.y}});
            else if (i % 4 == 0)
                game.frame(20 + i % 13, {{WindowEvent::MouseMove, 0, 0, at.x, at.y},
                                         {WindowEvent::MouseButtonDown, 0, 0, at.x, at.y},
                                         {WindowEvent::MouseButtonUp, 0, 0, at.x, at.y}});
            else
                game.frame(20 + i % 13, {{WindowEvent::MouseMove, 0, 0, at.x, at.y}});
            ++framesPlayed;
            score = theGameScene->score();
        }
        run = app.runs().takeRun();
        app.shutdown();
    }

    static inline std::vector<uint8_t> run;
    static inline int32_t score = 0;
    static inline uint32_t framesPlayed = 0;
    TempDir dir;
};

TEST_F(RunReplay, AGameReplaysHeadlessToItsScoreAfterItsFrames) {
    ASSERT_FALSE(run.empty());
    ASSERT_GT(score, 0);
    testing::internal::CaptureStderr();
    const Result<ReplayedRun> result = replayRun(run, BuiltArchive);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result) << result.reason();
    EXPECT_EQ(result->score, score);
    EXPECT_EQ(result->frames, framesPlayed);
    EXPECT_EQ(result.reason(), "");
    EXPECT_EQ(said, ""); // the collector's output is its own: a frame never shown is no failure
}

// The observer sees every frame: the pointer where the run put it, each shot, the targets in view.
TEST_F(RunReplay, TheObserverSeesThePointerTheShotsAndTheTargets) {
    struct Watch final : ReplayObserver {
        void frame(const ReplayFrame& f) override {
            ++frames;
            shots += uint32_t(f.shots.size());
            targetsSeen += !f.targets.empty();
            lastGameMs = f.gameMs;
            EXPECT_GE(f.pointerX, 0);
            EXPECT_LT(f.pointerX, 640);
        }
        uint32_t frames = 0, shots = 0, targetsSeen = 0, lastGameMs = 0;
    } watch;
    const Result<ReplayedRun> result = replayRun(run, BuiltArchive, {}, &watch);
    ASSERT_TRUE(result) << result.reason();
    EXPECT_EQ(watch.frames, result->frames);
    EXPECT_GT(watch.shots, framesPlayed / 5);
    EXPECT_GT(watch.targetsSeen, watch.frames / 2);
    EXPECT_GE(watch.lastGameMs, 90000u);
}

TEST_F(RunReplay, WhatIsNoRunOfThisArchiveOrDoesNotEndIsRefusedWithItsReason) {
    const std::string otherKey = dir.path() + "/key.stg", otherRules = dir.path() + "/rules.stg";
    writeBytes(otherKey, archiveWith("Data.txt", std::string(352, 'k')));
    writeBytes(otherRules, archiveWith("GameRules.txt", "other rules"));
    const Result<ReplayedRun> ownKey = replayRun(run, otherKey);
    ASSERT_TRUE(ownKey) << "a competition's own key: " << ownKey.reason();
    EXPECT_EQ(ownKey->score, score);

    const std::vector<uint8_t> cut(run.begin(), run.begin() + ptrdiff_t(run.size() / 2));
    // The archive alone, without its English translation beside it.
    const std::string alone = dir.path() + "/kax.stg";
    std::filesystem::copy_file(BuiltArchive, alone);
    const std::string noTranslation =
        "the run was played in English; " + dir.path() + "/kax-en.stg cannot be read";
    struct Case {
        const char* what;
        std::vector<uint8_t> run;
        std::string archive;
        ReplayLimits limits;
        const char* reason;
    } cases[] = {
        {"another archive", run, otherRules, {}, "recorded with another archive"},
        {"cut short", cut, BuiltArchive, {}, "cut short"},
        {"no demo", {1, 2, 3}, BuiltArchive, {}, "not a Kax demo"},
        {"too many frames", run, BuiltArchive, {100, 10000}, "does not end within 100 frames"},
        {"English without its translation", inEnglish(run), alone, {}, noTranslation.c_str()},
    };
    for (const Case& c : cases) {
        const Result<ReplayedRun> r = replayRun(c.run, c.archive, c.limits);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.reason().find(c.reason), std::string::npos) << c.what << ": " << r.reason();
    }
    const Result<ReplayedRun> unshot = replayRun(withoutShots(run), BuiltArchive);
    ASSERT_TRUE(unshot) << unshot.reason();
    EXPECT_NE(unshot->score, score) << "the shots made the score";
}

class LastScore final : public SceneWatcher {
public:
    void switching(const SceneRequest& request, SceneState) override {
        if (request.gameScore) score = *request.gameScore;
    }
    std::optional<int32_t> score;
};

// kax --replay plays a downloaded run: from its game's first frame to the same score.
TEST_F(RunReplay, TheGameModePlaysARunFromItsGamesFirstFrame) {
    const std::string file = dir.path() + "/run.dem";
    writeBytes(file, run);
    DemoOptions options;
    options.replay = file;
    options.timedemo = true;
    DemoRun demo(options);
    const Result<> prepared = demo.prepare({BuiltArchive});
    ASSERT_TRUE(prepared) << prepared.reason();
    LastScore last;
    BuiltGame game;
    Application& app = game.app();
    app.scenes().watch(last);
    demo.setUp(game.setup, app.windowEvents());
    game.start();
    EXPECT_EQ(app.scenes().state(), SceneGame);
    app.runOnce();
    EXPECT_EQ(app.scenes().state(), SceneGame);
    while (app.running()) app.runOnce();
    app.shutdown();
    EXPECT_TRUE(demo.finish());
    ASSERT_TRUE(last.score.has_value());
    EXPECT_EQ(*last.score, score);
}

// A champion's run named by the setting is what the idle hub plays, the player's name on the sign.
TEST_F(RunReplay, TheIdleHubPlaysAChampionsRunWithTheName) {
    const std::string champion = dir.path() + "/champion.dem";
    writeBytes(champion, demoWithName(run, "Zo\xEB"));
    BuiltGame game;
    SettingsStore(game.setup.settingsFile).write(SettingsStore::text(SettingsValueChampionDemo, champion));
    Application& app = game.app();
    game.start();
    app.beginLoop();
    game.frame(16, {{WindowEvent::KeyDown, VkSpace}, {WindowEvent::KeyUp, VkSpace}}); // to the hub
    for (uint32_t s = 0; s <= AttractMode::IdleMs / 1000; ++s) game.frame(1000);
    ASSERT_TRUE(app.attract().playing());
    EXPECT_EQ(app.scenes().state(), SceneGame);
    EXPECT_TRUE(theGameScene->demoSignShown());
    EXPECT_EQ(theGameScene->demoName(), "Zo\xEB");
    int32_t shown = 0;
    for (int i = 0; i < 10000 && app.attract().playing(); ++i) {
        shown = theGameScene->score();
        game.frame(16);
    }
    EXPECT_FALSE(app.attract().playing());
    EXPECT_EQ(app.scenes().state(), SceneHighscore);
    EXPECT_GT(shown, score / 2) << "the champion's game, as far as it went";
    app.shutdown();
}

} // namespace
} // namespace kax
