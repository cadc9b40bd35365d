// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every game keeps its run: a named row's run is written beside the settings with the player's
// name in it, a failed write is said and tried again, a run whose row dropped out goes (but not the
// runs of another settings file beside it), and rows without a run (the defaults) stay rows.

#include "app/RunStore.h"

#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "platform/system/Text.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/AppFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kax {
namespace {

class RunStoreTest : public AppFixture {
protected:
    std::string runs() const { return dir.path() + "/runs"; }
    // A game that ends with the score, its row named.
    void playAndName(int32_t score, std::initializer_list<uint8_t> name) {
        frame(16, {key(VkF2), key(VkF2, false)});
        theGameScene->setScore(score);
        frame(GameScene::GameMs);
        ASSERT_EQ(theHighscoreScene->state(), HubNaming);
        for (uint8_t vk : name) frame(16, {key(vk), key(vk, false)});
        frame(16, {key(VkReturn), key(VkReturn, false)});
    }
    size_t runFiles() const {
        std::error_code error;
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(runs(), error))
            count += entry.path().extension() == ".dem";
        return count;
    }
};

TEST_F(RunStoreTest, ANamedRowsRunIsWrittenBesideTheSettingsWithThePlayersName) {
    EXPECT_FALSE(app().runStore().bestOwnRow(app().highscores())) << "the default rows have no run";
    playAndName(1000, {'K', 'A', 'X'});
    app().runStore().wait();
    EXPECT_EQ(runFiles(), 1u);
    const std::optional<RowRun> best = app().runStore().bestOwnRow(app().highscores());
    ASSERT_TRUE(best);
    EXPECT_EQ(best->row.name(), "KAX");
    EXPECT_EQ(best->row.score(), 1000);
    DemoReader reader;
    const Result<> opened = reader.openBytes(best->run, "run");
    ASSERT_TRUE(opened) << opened.reason();
    EXPECT_EQ(reader.start().playerName, "KAX");
    EXPECT_TRUE(std::filesystem::exists(app().runStore().fileOf(best->row)));
}

// A row whose name was left unconfirmed, and a game left with Escape, keep no run.
TEST_F(RunStoreTest, OnlyANamedRowKeepsARun) {
    frame(16, {key(VkF2), key(VkF2, false)});
    theGameScene->setScore(700);
    frame(GameScene::GameMs);
    clickMenuFrame(1); // the table, leaving the name unconfirmed
    frame(16, {key(VkF2), key(VkF2, false)});
    frame(16, {key(VkEscape), key(VkEscape, false)});
    app().shutdown();
    EXPECT_EQ(runFiles(), 0u);
}

// The runs folder cannot be made (a file is where it goes): said once, and written at the end once
// it can be.
TEST_F(RunStoreTest, AFailedWriteIsSaidAndTriedAgainAtTheEnd) {
    std::ofstream(runs()) << "in the way";
    testing::internal::CaptureStderr();
    playAndName(1000, {'K'});
    app().runStore().wait();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(runs()), std::string::npos) << said;
    std::filesystem::remove(runs());
    app().shutdown();
    EXPECT_EQ(runFiles(), 1u);
}

// Still in the way at the end: the last word says that the run is lost, not that it comes later.
TEST_F(RunStoreTest, AWriteThatFailsAtTheEndSaysTheRunIsNotKept) {
    std::ofstream(runs()) << "in the way";
    playAndName(1000, {'K'});
    app().runStore().wait();
    testing::internal::CaptureStderr();
    app().shutdown();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the run is not kept"), std::string::npos) << said;
    EXPECT_EQ(said.find("stored later"), std::string::npos) << said;
}

// Eleven named games: the first one's row dropped out of the table, and so does its run.
TEST_F(RunStoreTest, ARunWhoseRowDroppedOutGoes) {
    for (int32_t n = 0; n < 11; ++n) playAndName(1000 + n, {uint8_t('A' + n)});
    app().runStore().wait();
    EXPECT_EQ(runFiles(), 11u);
    app().shutdown();
    EXPECT_EQ(runFiles(), 10u);
    HighscoreTable table;
    ASSERT_TRUE(table.setRawBytes(loadSettings(SettingsStore(dir.path() + "/settings.reg")).highscoreRows));
    RunStore store(runs());
    for (int i = 0; i < HighscoreTableEntries; ++i)
        EXPECT_FALSE(store.runOf(table.entry(i)).empty()) << table.entry(i).name();
}

// A second settings file beside this one keeps its runs in the same folder: this game's end leaves
// them alone, named or not.
TEST_F(RunStoreTest, AnotherSettingsFilesRunsInTheSameFolderStay) {
    HighscoreEntry other;
    other.setName("ANNA");
    other.setScore(777);
    const std::string othersRun = runs() + "/" + hexText(other.bytes) + ".dem";
    std::filesystem::create_directories(runs());
    std::ofstream(othersRun) << "Anna's run";
    playAndName(1000, {'K'});
    app().shutdown();
    EXPECT_TRUE(std::filesystem::exists(othersRun));
    EXPECT_EQ(runFiles(), 2u);
}

} // namespace
} // namespace kax
