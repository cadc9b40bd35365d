#pragma once
// The game mode over a small archive of its own (pointer frames, splash pictures, the rules text)
// and the game's pictures from the packed archive, with an injected clock and injected events.

#include "app/Application.h"
#include "app/DemoSession.h"
#include "game/GameRandom.h"
#include "storage/ArchiveWriter.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kax {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Writes the archive and starts the game mode, with a demo session when one is given.
    void start(DemoSession* demo = nullptr) {
        ArchiveWriter writer;
        writer.add("GameRules.txt", {'r'});
        // "GameUi": four 4 x 4 pointer frames side by side, each in its own colour, hot spot top left.
        test::IndexedPicture ui;
        ui.width = 16;
        ui.height = 4;
        ui.palette = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 16; ++x) ui.indices.push_back(uint8_t(x / 4));
        writer.add("GameUi.png", test::encodePng(ui));
        std::vector<SpriteFrame> frames;
        for (uint16_t f = 0; f < 4; ++f) frames.push_back({0, 4, 0, 4, uint16_t(4 * f), 0});
        writer.add("GameUi.spr", test::spriteDescription(frames));
        test::IndexedPicture splash;
        splash.width = 640;
        splash.height = 480;
        splash.palette = {{40, 40, 40, 255}};
        splash.indices.assign(640 * 480, 0);
        writer.add("SplashStart.png", test::encodePng(splash));
        writer.add("SplashQuit.png", test::encodePng(splash));
        addGamePictures(writer);
        const auto bytes = writer.build();
        std::ofstream(dir.path() + "/kax.stg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        createProcessObjects();
        if (seed) seedGameRandom(*seed);
        if (demo) demo->attach(app());
        if (!demo || !demo->replaying()) app().clock = &clock;
        app().messageBox = &messages;
        app().settingsStore = SettingsStore(dir.path() + "/settings.reg");
        app().archivePath = dir.path() + "/kax.stg";
        app().windowed = true;
        app().initRunMode();
        app().firstPass = true;
        app().lastFrameTime = app().clock->milliseconds();
    }
    void TearDown() override {
        if (theApplication) app().shutdown();
        destroyProcessObjects();
    }

    static Application& app() { return *theApplication; }
    std::string archiveFile() const { return dir.path() + "/kax.stg"; }

    // The game scene's pictures, taken from the archive the build packed.
    static void addGamePictures(ArchiveWriter& writer) {
        StorageArchive packed;
        ASSERT_TRUE(packed.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
        for (const ImageName& image : gameImages)
            for (const char* extension : {".png", ".spr", ".fnt"}) {
                const std::string path = std::string(image.name) + extension;
                ArchiveEntry entry;
                if (packed.lookup(path, entry) && entry.data != nullptr)
                    writer.add(path, std::vector<uint8_t>(entry.data, entry.data + entry.dataSize));
            }
    }

    // One pass of the loop after ms milliseconds, with these events waiting.
    void frame(uint32_t ms, std::initializer_list<WindowEvent> waiting = {}) {
        for (const auto& e : waiting) app().events.inject(e);
        clock.advance(ms);
        app().runOnce();
    }
    static WindowEvent key(uint8_t vk, bool down = true) {
        return {down ? WindowEvent::KeyDown : WindowEvent::KeyUp, vk};
    }

    std::optional<uint32_t> seed; // the game's random seed; none: the clock's
    TempDir dir;
    ManualClock clock{1000};
    RecordingMessageBox messages;
};

} // namespace kax
