// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one central object: it owns everything the run modes share (window, display, archive, sound,
// settings, input, the scenes, the highscores), runs the game mode's start-up, frame loop and
// shutdown, and gives the scenes their services.

#include "app/AttractMode.h"
#include "app/EventSource.h"
#include "app/FramePacer.h"
#include "app/GamepadControls.h"
#include "app/SceneDirector.h"
#include "graphics/DisplayDevice.h"
#include "graphics/ImageName.h"
#include "graphics/ImageSet.h"
#include "platform/system/Clock.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Events.h"
#include "platform/window/InputHooks.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "scene/Scene.h"
#include "scene/Services.h"
#include "settings/Settings.h"
#include "sound/GameSound.h"
#include "storage/StorageArchive.h"
#include "table/HighscoreTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax {

// What a run is given from outside before it starts; the defaults are a player's run.
struct RunSetup {
    std::string settingsFile;         // empty: the player's own
    bool settingsReadOnly = false;    // the settings are read and nothing is written back
    std::string archivePath;          // empty: beside the executable
    bool windowed = false;            // --window
    std::string renderer;             // --renderer, then stored; empty: the stored way
    bool framePacing = true;          // off: frames as fast as they are drawn (no vsync, no waits)
    EventSource* events = nullptr;    // null: the window's own
    Clock* clock = nullptr;           // null: the system clock
    FrameSink* frames = nullptr;      // null: frames go to the screen only
    MessageBox* messageBox = nullptr; // null: SDL's
};

class Application final {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Before a mode runs.
    void configure(const RunSetup& setup);
    // The window's own events, around which a demo's source sits.
    EventSource& windowEvents() { return windowEvents_; }

    // The game's run mode (the dialogs are a program of their own); a fatal start-up failure
    // throws CMyException.
    void runGameMode();
    // After a failed run: the message to the player.
    void showError(const std::string& textCp1252);

    // Game mode: start-up in its fixed order; throws CMyException at the first failure.
    void initRunMode();
    // Until the loop stops.
    void runLoop();
    // Tear-down in its fixed order, also after a failed start-up; ends by storing the settings.
    void shutdown();

    // The loop's first pass comes next (runLoop does this itself).
    void beginLoop();
    // One pass of the loop: the waiting events, then (unless one stopped the loop) one frame.
    void runOnce();

    bool running() const { return running_; }
    bool active() const { return active_; }
    Window& window() { return mainWindow_; }
    DisplayDevice& display() { return display_; }
    const KeyboardHook& keyboard() const { return keyboardHook_; }
    const MouseHook& mouse() const { return mouseHook_; }
    HighscoreTable& highscores() { return highscores_; }
    TableStore& tableStore() { return tableStore_; }
    StorageArchive& storage() { return storage_; }
    // The window system's queue, where tests put their events.
    EventPump& eventPump() { return pump_; }
    Services& services() { return services_; }
    SceneDirector& scenes() { return scenes_; }
    // The idle hub's demo (a player's run loads it from beside the archive; tests load their own).
    AttractMode& attract() { return attract_; }

private:
    // The gamepad's meaning reaches the game as the keyboard's and the mouse's would.
    class PadRouting final : public PadTarget {
    public:
        explicit PadRouting(Application& app) : app_(app) {}
        void padKey(uint8_t vk, bool down) override { app_.pressKey(vk, down); }
        void padMouseButton(uint32_t button, bool down) override { app_.handleMouseButton(button, down); }
        void padPointer(int32_t& x, int32_t& y) const override {
            x = app_.mouseHook_.pointerX;
            y = app_.mouseHook_.pointerY;
        }
        void padMovePointer(int32_t x, int32_t y) override { app_.moveMouse(x, y); }
        bool padSceneButton(uint8_t button, bool down) override {
            Scene* scene = app_.scenes_.current();
            return scene != nullptr && scene->onPadButton(button, down);
        }

    private:
        Application& app_;
    };

    // The idle hub's demo borrows the run: its keys, the random generator, silence; and gives
    // them back with the hub as it was.
    class DemoRouting final : public AttractHost {
    public:
        explicit DemoRouting(Application& app) : app_(app) {}
        bool hubAtStart() const override;
        bool inGame() const override { return app_.scenes_.state() == SceneGame; }
        void demoBegins(const DemoStart& start) override;
        void demoEnds() override;

    private:
        Application& app_;
        bool soundSwitch_ = true;
        std::array<uint8_t, 3> gameKeys_ = {};
        uint32_t randomState_ = 0;
        HighscoreTable table_; // a demo that played to the end of its game would have entered it
    };

    void loadAttractDemo(const std::string& archive);
    void pumpMessages();
    void handleWindowEvent(const WindowEvent& event);
    void frameUpdate(uint32_t elapsedMs, bool isActive);
    // The input, to the current scene first and then to the state the scenes poll.
    void pressKey(uint8_t vk, bool down);
    void handleKey(uint8_t vk, bool down);
    void handleMouseButton(uint32_t button, bool down);
    void moveMouse(int32_t x, int32_t y);
    void drawPointer(const Scene& scene);
    void saveScreenshot();
    void toggleFullScreen();

    // The settings file: read at start; at the end only what this run changed, and what the file
    // lacks, is written, so changes another process stored meanwhile survive.
    void loadSettings();
    void saveSettings();
    // The way to the screen: --renderer, which is then stored, else the stored one.
    RendererChoice chooseRenderer();
    // The archive beside the executable, or the one set in archivePath.
    std::string archiveFile() const;

    Window mainWindow_;
    bool running_ = false;
    bool active_ = false;
    uint32_t lastFrameTime_ = 0;
    bool firstPass_ = false;
    DisplayDevice display_;
    ImageSet uiImages_{applicationImages};
    GameSound sound_;
    Settings settings_;
    KeyboardHook keyboardHook_;
    MouseHook mouseHook_;
    StorageArchive storage_;
    HighscoreTable highscores_;
    SettingsStore settingsStore_;
    TableStore tableStore_{settingsStore_, settings_};
    std::string archivePath_; // empty: beside the executable
    bool windowed_ = false;
    std::string rendererOption_; // --renderer, empty when not given

    // Where the run meets the outside.
    EventPump pump_;
    WindowEventSource windowEvents_{pump_};
    AttractMode attract_{windowEvents_}; // a player's run: around the window's events
    DemoRouting demoRouting_{*this};
    EventSource* events_ = &windowEvents_;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
    SdlMessageBox sdlMessageBox_;
    MessageBox* messageBox_ = &sdlMessageBox_;
    NoFrameSink noFrameSink_;
    FrameSink* frameSink_ = &noFrameSink_;
    // Frames at most one per display refresh; off for runs that measure how fast frames are drawn.
    FramePacer framePacer_;
    bool framePacing_ = true;
    bool screenshotRequested_ = false;
    PadRouting padRouting_{*this};
    GamepadControls gamepad_{padRouting_, settings_.gameKeys};
    Services services_;
    SceneDirector scenes_{pump_}; // after everything the scenes use, so the scenes go first
};

// The Application for the whole process; its scene director holds the three scenes.
extern std::unique_ptr<Application>& theApplication;

// Creates the Application, then the game, the hub and the intro on its services. Tests use it too.
void createProcessObjects();
// Destroys them in the reverse order.
void destroyProcessObjects();

} // namespace kax
