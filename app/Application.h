// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's run from start to end: the one object that owns what the run shares (window, display,
// archive, sound, settings, input, the scenes, the highscores), starts it in its fixed order, runs
// the frame loop and shuts it down in its fixed order, and gives the scenes their services.

#include "app/AttractHost.h"
#include "app/AttractMode.h"
#include "app/EventSource.h"
#include "app/FrameLoop.h"
#include "app/RunControl.h"
#include "app/RunOutput.h"
#include "app/RunRecorder.h"
#include "app/RunStore.h"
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
#include "scene/Services.h"
#include "settings/Settings.h"
#include "sound/GameSound.h"
#include "storage/StorageArchive.h"
#include "table/HighscoreTable.h"
#include "table/TableStore.h"

#include <future>
#include <memory>
#include <string>

namespace kax {

class DemoPlayer;
class DemoRecorder;

// What a run is given from outside before it starts; the defaults are a player's run.
struct RunSetup {
    std::string settingsFile;         // empty: the player's own
    bool settingsReadOnly = false;    // the settings are read and nothing is written back
    std::string archivePath;          // empty: beside the executable
    bool windowed = false;            // --window
    std::string renderer;             // --renderer, then stored; empty: the stored way
    bool framePacing = true;          // off: frames as fast as they are drawn (no vsync, no waits)
    Clock* clock = nullptr;           // null: the system clock
    DemoPlayer* replay = nullptr;     // the run plays this demo from its start instead of the window
    DemoRecorder* recorder = nullptr; // records the run from its start
    FrameSink* frames = nullptr;      // null: frames go to the screen only
    MessageBox* messageBox = nullptr; // null: SDL's
};

class Application final {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Before the run starts.
    void configure(const RunSetup& setup);
    // The window's own events, which a demo's player sits around.
    EventSource& windowEvents() { return windowEvents_; }

    // The whole run: start-up, the loop, shutdown; a fatal start-up failure throws CMyException.
    void runGameMode();
    // After a failed run: the message to the player.
    void showError(const std::string& textCp1252);

    // Start-up in its fixed order up to the first frame; throws CMyException at the first failure.
    // The window is made while the archive and the first frame's pictures load on another thread;
    // what the first frame does not need (the sound, the gamepads) follows it in runOnce.
    void initRunMode();
    // Tear-down in its fixed order, also after a failed start-up; ends by storing the settings.
    void shutdown();

    // The loop's first pass comes next.
    void beginLoop() { loop_.begin(); }
    // One pass of the loop: the waiting events, then (unless one stopped the loop) one frame; after
    // the first, the rest of the start.
    void runOnce();
    // What the loop takes in from now on also goes into the writer (the recorder of the idle hub's
    // demo), until stopRecording.
    void record(DemoWriter& writer) { loop_.record(writer); }
    void stopRecording(DemoWriter& writer) { loop_.stopRecording(writer); }

    bool running() const { return loop_.running(); }
    bool active() const { return loop_.active(); }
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
    // The idle hub's demo (a player's run finds it beside the archive).
    AttractMode& attract() { return attract_; }
    // The run of every game, and the runs of the table's rows.
    RunRecorder& runs() { return runs_; }
    RunStore& runStore() { return runStore_; }

private:
    // The settings file: read at start; at the end only what this run changed, and what the file
    // lacks, is written, so changes another process stored meanwhile survive.
    void loadSettings();
    void saveSettings();
    // The way to the screen: --renderer, which is then stored, else the stored one.
    RendererChoice chooseRenderer();
    // The archive beside the executable, or the one set in archivePath.
    std::string archiveFile() const;
    // A player's run: the idle hub's demo beside the archive, when there is one.
    void findAttractDemo();
    // The loop's input is installed: a replay takes its demo's keys held and pointer, a recording
    // starts from the run as it is now.
    void startDemos();
    // Beside the window's making, on a thread of its own: the archive, then, once the display's mode
    // is prepared, the pointer pictures and the first scene's pictures. It touches nothing the
    // window's making does and reads no environment (the window's making may change it).
    void loadFirstFrame(const std::future<void>& displayPrepared);
    SceneState firstScene() const;
    // After the first frame: the settings file made when missing, the window's icon, the sound
    // output and the gamepads.
    void finishStart();

    Window mainWindow_;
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
    RunStore runStore_;
    std::string archivePath_; // empty: beside the executable
    bool windowed_ = false;
    std::string rendererOption_; // --renderer, empty when not given
    bool startPending_ = false;  // finishStart comes after the next pass

    // Where the run meets the outside.
    EventPump pump_;
    SystemClock systemClock_;
    WindowEventSource windowEvents_{pump_};
    DemoPlayer* replay_ = nullptr;
    DemoRecorder* recorder_ = nullptr;
    SdlMessageBox sdlMessageBox_;
    MessageBox* messageBox_ = &sdlMessageBox_;
    RunOutput output_;
    Services services_;
    SceneDirector scenes_{pump_}; // after everything the scenes use, so the scenes go first
    FrameLoop loop_{{mainWindow_, display_, sound_, uiImages_, storage_, scenes_, keyboardHook_, mouseHook_,
                     settings_.gameKeys}};
    RunRecorder runs_{{loop_, settings_, highscores_, keyboardHook_, mouseHook_, &runStore_}};
    AttractHost attractHost_{
        {loop_, scenes_, sound_, settings_, highscores_, keyboardHook_, mouseHook_, windowEvents_, runs_}};
    AttractMode attract_{windowEvents_, attractHost_};
    RunControl runControl_{{loop_, attract_, highscores_, runStore_}};
};

// The Application for the whole process; its scene director holds the three scenes.
extern std::unique_ptr<Application>& theApplication;

// Creates the Application, then the game, the hub and the intro on its services. Tests use it too.
void createProcessObjects();
// Destroys them in the reverse order.
void destroyProcessObjects();

} // namespace kax
