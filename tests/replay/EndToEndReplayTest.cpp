// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end games (tests/e2e/data) replayed in this process to the scores they were recorded
// with: the game's rules give the same result on every processor this runs on (x86-64 and, under
// qemu-user, arm64), where the end-to-end test itself starts the built program.

#include "app/Application.h"
#include "app/DemoRun.h"
#include "resources/Language.h"
#include "settings/LanguageChoice.h"
#include "tests/support/BuiltGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kax {
namespace {

const std::string DataDir = std::string(KAX_SOURCE_DIR) + "/tests/e2e/data";

// The "score N" line of a recording's expected.txt.
int32_t expectedScore(const std::string& dataDir) {
    std::ifstream in(dataDir + "/expected.txt");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("score ", 0) == 0) return std::stoi(line.substr(6));
    ADD_FAILURE() << "no score in " << dataDir << "/expected.txt";
    return -1;
}

class LastScore final : public SceneWatcher {
public:
    void switching(const SceneRequest& request, SceneState) override {
        if (request.gameScore) score = *request.gameScore;
    }
    std::optional<int32_t> score;
};

TEST(EndToEndInProcess, TheRecordedGamesReplayToTheirScores) {
    for (const Language language : {LanguageGerman, LanguageEnglish}) {
        SCOPED_TRACE(languageCode(language));
        setCurrentLanguage(language);
        const std::string dataDir = language == LanguageGerman ? DataDir : DataDir + "/en";
        DemoOptions options;
        options.replay = dataDir + "/game.dem";
        options.timedemo = true;
        DemoRun demo(options);
        const Result<> prepared = demo.prepare(archiveFilesFor(BuiltArchive));
        ASSERT_TRUE(prepared) << prepared.reason();
        LastScore last;
        BuiltGame game;
        game.app().scenes().watch(last);
        demo.setUp(game.setup, game.app().windowEvents());
        game.run();
        EXPECT_TRUE(demo.finish());
        ASSERT_TRUE(last.score.has_value());
        EXPECT_EQ(*last.score, expectedScore(dataDir));
    }
    setCurrentLanguage(LanguageGerman);
}

} // namespace
} // namespace kax
