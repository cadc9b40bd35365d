// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game mode over the hub's and the intro's stand-in files and the game's pictures from the
// packed archive, with an injected clock and injected events.

#include "app/Application.h"
#include "app/DemoRun.h"
#include "game/GameContent.h"
#include "game/GameRandom.h"
#include "storage/ArchiveWriter.h"
#include "tests/support/GraphicsFixtures.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kax {

// A table value written into a settings file as it stands, not merged: what another program left.
inline bool writeTableValue(SettingsStore& store, const std::vector<uint8_t>& rows) {
    return store.write(SettingsStore::binary(SettingsValueHighscores, rows.data(), rows.size()));
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Writes the archive and starts the game mode, with a demo session when one is given.
    void start(DemoRun* demo = nullptr) {
        ArchiveWriter writer;
        for (const auto& [path, bytes] : test::sceneArchiveFiles("r")) writer.add(path, bytes);
        addGamePictures(writer);
        const auto bytes = writer.build();
        std::ofstream(archiveFile(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        besideTheArchive();

        createProcessObjects();
        if (seed) seedGameRandom(*seed);
        RunSetup setup;
        setup.settingsFile = settingsPath.empty() ? dir.path() + "/settings.reg" : settingsPath;
        setup.archivePath = archiveFile();
        setup.windowed = true;
        setup.framePacing = framePacing;
        if (demo) demo->setUp(setup, app().windowEvents());
        if (setup.clock == nullptr) setup.clock = &clock;
        setup.messageBox = &messages;
        app().configure(setup);
        app().initRunMode();
        app().beginLoop();
    }
    void TearDown() override {
        if (theApplication) app().shutdown();
        destroyProcessObjects();
    }

    // Files a test puts beside the archive before the game starts.
    virtual void besideTheArchive() {}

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
        for (const auto& e : waiting) app().eventPump().inject(e);
        clock.advance(ms);
        app().runOnce();
    }
    static WindowEvent key(uint8_t vk, bool down = true) {
        return {down ? WindowEvent::KeyDown : WindowEvent::KeyUp, vk};
    }
    // A left click in the middle of a frame of the hub's stand-in sheet.
    void clickMenuFrame(uint32_t menuFrame) {
        const Point at = test::menuFramePosition(menuFrame);
        const int32_t x = at.x + 8, y = at.y + 4;
        frame(16, {{WindowEvent::MouseMove, 0, 0, x, y},
                   {WindowEvent::MouseButtonDown, 0, 0, x, y},
                   {WindowEvent::MouseButtonUp, 0, 0, x, y}});
    }

    std::optional<uint32_t> seed; // the game's random seed; none: the clock's
    std::string settingsPath;     // empty: settings.reg in dir
    bool framePacing = true;
    TempDir dir;
    ManualClock clock{1000};
    RecordingMessageBox messages;
};

} // namespace kax
