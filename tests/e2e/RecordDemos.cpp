// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-record-e2e DIR: records the end-to-end demos into DIR with the game's own recorder (as --record
// does), driving the game with events a player would make at a steady 30 frames a second. The demos
// hold the archive's hash, so they are recorded anew whenever the archive changes:
//   build/release/bin/kax-record-e2e tests/e2e/data
//
// game.dem: the opening picture, the hub, a whole game (aimed single shots, misses, a reload, the
// area shot), the name "E2E" entered, the table, the closing picture. expected.txt holds its score
// and the shown frames the end-to-end test compares with the pictures beside it (the test run with
// KAX_E2E_UPDATE=1 writes those pictures).
// sound.dem: a few seconds of shooting between the pictures, replayed at its pace for the sound.
// en/ holds game.dem played in English (the archive with its English translation), its expected.txt
// and pictures.
//
// kax-record-e2e --attract content/attract/kax-attract.dem records the idle hub's demo, which the
// build checks against the archive as well.

#include "app/Application.h"
#include "app/DemoPlayer.h"
#include "app/DemoRun.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "platform/system/Paths.h"
#include "platform/window/VirtualKeys.h"
#include "resources/Language.h"
#include "settings/LanguageChoice.h"
#include "tests/support/AimAtFigure.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kax {
namespace {

constexpr uint32_t FrameMs = 33;
constexpr uint32_t GameSeed = 20261218;
constexpr uint32_t AttractSeed = 19991231;
constexpr int32_t AttractEndsMsBeforeTheGame = 4000;
// The end-to-end test dumps every 50th shown frame (--every 50); the compared ones are among them.
constexpr uint32_t GoldenEvery = 50;
// The hub's buttons by their normal frame in its sheet.
constexpr uint8_t NewGameButton = 15, TableButton = 1, QuitButton = 9;

// The middle of a frame of the hub's sheet, where its button is hit.
Point menuButton(uint8_t frame) {
    ArchiveEntry entry(&theApplication->storage());
    FramePlacement placement;
    if (!theApplication->storage().lookup("SpriteMenu.spr", entry) ||
        !frameRect(entry.data, entry.dataSize, frame, 0, 0, placement)) {
        std::fprintf(stderr, "kax-record-e2e: no frame %u in SpriteMenu.spr\n", unsigned(frame));
        std::exit(1);
    }
    const Rect& r = placement.rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class Recorder {
public:
    Recorder(const std::string& demoPath, const std::string& scratch) : demo_(options(demoPath)) {
        createProcessObjects();
        seedGameRandom(GameSeed);
        Application& app = *theApplication;
        RunSetup setup;
        setup.settingsFile = scratch + "/settings.reg";
        setup.archivePath = std::filesystem::path(executablePath()).replace_filename("kax.stg");
        archive_ = setup.archivePath;
        if (const Result<> prepared = demo_.prepare(archiveFilesFor(setup.archivePath)); !prepared) {
            std::fprintf(stderr, "kax-record-e2e: %s\n", prepared.reason().c_str());
            std::exit(1);
        }
        demo_.setUp(setup, app.windowEvents());
        setup.clock = &clock_;
        setup.framePacing = false; // the manual clock sets the pace
        setup.windowed = true;
        app.configure(setup);
        app.initRunMode();
        app.beginLoop();
    }
    ~Recorder() {
        theApplication->shutdown();
        destroyProcessObjects();
        if (!demo_.finish()) std::exit(1);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void frame(std::initializer_list<WindowEvent> events = {}) {
        for (const WindowEvent& e : events) theApplication->eventPump().inject(e);
        clock_.advance(FrameMs);
        theApplication->runOnce();
        ++shown_;
    }
    // From here on the frames also go into the idle hub's demo, which starts as the game is now.
    void recordAttract(DemoWriter& writer, const std::string& path, uint32_t seed) {
        Application& app = *theApplication;
        seedGameRandom(seed);
        DemoStart start = demoStartOf(app.services().settings, app.highscores(), app.keyboard(), app.mouse());
        identifyArchives(start, {archive_});
        if (const Result<> opened = writer.open(path, start); !opened) {
            std::fprintf(stderr, "kax-record-e2e: %s\n", opened.reason().c_str());
            std::exit(1);
        }
        app.record(writer);
        attract_ = &writer;
    }
    void stopAttract() {
        if (attract_ == nullptr) return;
        theApplication->stopRecording(*attract_);
        attract_->close();
        attract_ = nullptr;
    }
    void frames(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) frame();
    }
    void click(Point at, uint8_t button = 0) {
        frame({{WindowEvent::MouseMove, 0, 0, at.x, at.y}});
        frame({{WindowEvent::MouseButtonDown, 0, button, at.x, at.y},
               {WindowEvent::MouseButtonUp, 0, button, at.x, at.y}});
    }
    void key(uint8_t vk) { frame({{WindowEvent::KeyDown, vk}, {WindowEvent::KeyUp, vk}}); }
    // Runs on to a frame that --frames-out --every 50 writes and lists it as the golden frame name.
    void golden(const char* name) {
        while (shown_ % GoldenEvery != 1) frame();
        std::fprintf(goldens_, "%u %s\n", unsigned(shown_), name);
    }
    void listGoldensIn(std::FILE* list) { goldens_ = list; }

private:
    static DemoOptions options(const std::string& path) {
        DemoOptions o;
        o.record = path;
        return o;
    }
    DemoRun demo_;
    std::string archive_;
    DemoWriter* attract_ = nullptr;
    ManualClock clock_{1000};
    uint32_t shown_ = 0;
    std::FILE* goldens_ = stdout;
};

bool inScene(SceneState state) {
    return theApplication->scenes().state() == state;
}

// One shot: at a figure when one is in view (every third one a miss into the sky), then a pause.
void shoot(Recorder& r, uint32_t n) {
    GameScene& game = *theGameScene;
    if (!game.areaWeapon() && game.ammo() == 0) {
        r.click({320, 240}, 1); // the reload
        return;
    }
    const std::optional<Point> figure = n % 3 == 2 ? std::nullopt : aimAtFigure(game, n);
    r.click(figure ? *figure : Point{int32_t(100 + n * 37 % 440), 30});
    r.frames(6);
}

void recordGame(const std::string& path, const std::string& scratch, std::FILE* goldens) {
    Recorder r(path, scratch);
    r.listGoldensIn(goldens);
    r.frames(30);
    r.golden("opening.png");
    r.click({320, 240}); // ends the opening picture
    r.frames(10);
    r.click(menuButton(NewGameButton));
    uint32_t n = 0;
    while (inScene(SceneGame)) {
        if (n == 40 || n == 46) r.key(VkSpace); // a few area shots, then single shots again
        if (n == 60) r.golden("game.png");
        shoot(r, n++);
    }
    r.frames(15);
    std::fprintf(goldens, "score %d\n", int(theGameScene->score()));
    for (uint8_t vk : {uint8_t('E'), uint8_t('2'), uint8_t('E')}) {
        r.key(vk);
        r.frames(3);
    }
    r.golden("name.png");
    r.key(VkReturn);
    r.frames(10);
    r.click(menuButton(TableButton));
    r.frames(10);
    r.key(VkEscape);
    r.frames(5);
    r.click(menuButton(QuitButton)); // the closing picture
    r.frames(30);
    r.golden("closing.png");
    r.key(VkSpace); // ends it, and the program
    r.frames(3);
}

void recordSound(const std::string& path, const std::string& scratch) {
    Recorder r(path, scratch);
    r.frames(10);
    r.click({320, 240});
    r.frames(10);
    r.click(menuButton(NewGameButton));
    r.frames(20);
    for (uint32_t n = 0; n < 12; ++n) {
        if (n == 8) r.key(VkSpace);
        shoot(r, n);
        r.frames(8);
    }
    r.key(VkEscape); // back to the hub
    r.frames(5);
    r.key(VkEscape); // the closing picture
    r.frames(5);
    r.key(VkSpace);
    r.frames(3);
}

// The idle hub's demo: from the hub's start, a good game, every shot aimed at the middle of a
// figure, the magazine reloaded when empty; it ends a few seconds before the game does, so the
// demo never reaches the table.
void recordAttract(const std::string& path, const std::string& scratch) {
    Recorder r(scratch + "/unused.dem", scratch);
    r.frames(10);
    r.click({320, 240}); // ends the opening picture
    r.frames(10);
    DemoWriter writer;
    r.recordAttract(writer, path, AttractSeed);
    r.click(menuButton(NewGameButton));
    GameScene& game = *theGameScene;
    for (uint32_t n = 0; inScene(SceneGame) && game.timeLeft() > AttractEndsMsBeforeTheGame; ++n) {
        if (game.ammo() == 0) {
            r.click({320, 240}, 1);
            continue;
        }
        if (const std::optional<Point> figure = aimAtFigure(game, n, true)) {
            r.click(*figure);
            r.frames(3);
        } else {
            r.frame({{WindowEvent::KeyDown, VkRight}});
            r.frames(10);
            r.frame({{WindowEvent::KeyUp, VkRight}});
        }
    }
    std::printf("kax-record-e2e: %s: the demo scores %d\n", path.c_str(), int(game.score()));
    r.stopAttract();
}

} // namespace
} // namespace kax

int main(int argc, char** argv) {
    const bool attract = argc == 3 && std::string(argv[1]) == "--attract";
    if (argc != 2 && !attract) {
        std::fputs("usage: kax-record-e2e DIR | kax-record-e2e --attract FILE\n", stderr);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    const std::string scratch = std::filesystem::temp_directory_path() / "kax-record-e2e";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // Headless and silent, over the default settings and table.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    if (attract) {
        kax::recordAttract(dir, scratch);
        std::filesystem::remove_all(scratch);
        return 0;
    }
    for (kax::Language language : {kax::LanguageGerman, kax::LanguageEnglish}) {
        kax::setCurrentLanguage(language);
        const std::string out =
            language == kax::LanguageGerman ? dir : dir + "/" + kax::languageCode(language);
        std::filesystem::create_directories(out);
        std::FILE* goldens = std::fopen((out + "/expected.txt").c_str(), "w");
        if (goldens == nullptr) return 1;
        std::fputs(
            "# What replaying game.dem shows: its score, and the shown frames that match the pictures\n"
            "# beside this file.\n",
            goldens);
        kax::recordGame(out + "/game.dem", scratch, goldens);
        std::fclose(goldens);
    }
    kax::setCurrentLanguage(kax::LanguageGerman);
    kax::recordSound(dir + "/sound.dem", scratch);
    std::filesystem::remove_all(scratch);
    return 0;
}
