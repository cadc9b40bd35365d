#pragma once
// The one central object: it owns everything the run modes share (window, display, archive, sound,
// settings, input, the current scene, the highscores), runs the game mode's start-up, frame loop and
// shutdown, and gives the scenes their services.

#include "app/AttractMode.h"
#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/GamepadControls.h"
#include "app/SceneDirector.h"
#include "graphics/DisplayDevice.h"
#include "graphics/ImageName.h"
#include "graphics/ImageSet.h"
#include "highscore/HighscoreTable.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/InputHooks.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "scene/Scene.h"
#include "scene/Services.h"
#include "settings/Settings.h"
#include "sound/MusicChannel.h"
#include "sound/SoundManager.h"
#include "sound/SoundOutput.h"
#include "storage/StorageArchive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax {

class DemoSession;

class Application final {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Game mode: start-up in its fixed order; throws CMyException at the first failure.
    void initRunMode();
    // Until running is cleared.
    void runLoop();
    // Tear-down in its fixed order, also after a failed start-up; ends by storing the settings.
    void shutdown();

    // One pass of the loop: the waiting messages, then (unless one stopped the loop) one frame.
    void runOnce();
    void pumpMessages();
    void frameUpdate(uint32_t elapsedMs, bool isActive);
    void handleWindowEvent(const WindowEvent& event);

    // Input routing, called by the hooks with this object as context.
    void handleKey(uint8_t vk, bool down);
    void handleMouseButton(uint32_t button, bool down);
    void handleMouseMove(int32_t x, int32_t y);

    // The settings file: read at start; at the end only what this run changed, and what the file
    // lacks, is written, so changes another process stored meanwhile survive.
    void loadSettings();
    void saveSettings();
    // The archive beside the executable (or the one set in archivePath), with its translation in a
    // language other than German; throws CMyException.
    void openStorage();

    Services& services() { return services_; }
    // The demo the idle hub plays (loaded at start-up from beside the archive; tests load their own).
    AttractMode& attract() { return attract_; }
    SceneDirector& scenes() { return scenes_; }

    Window mainWindow;
    bool running = false;
    bool active = false;
    uint32_t lastFrameTime = 0;
    bool firstPass = false;
    DisplayDevice display;
    ImageSet uiImages{applicationImages};
    // The effects and channels are declared before the output that mixes them, so the output and
    // its thread stop before they are destroyed, whatever way the program ends.
    std::array<EffectSlot, SoundEffectCount> effects;
    std::array<MusicChannel, SoundMusicCount> musicChannels;
    SoundOutput soundOutput;
    bool soundAvailable = false;
    bool soundSwitch = true; // the player's switch in the hub; not stored
    Settings settings;
    KeyboardHook keyboardHook;
    MouseHook mouseHook;
    StorageArchive storage;
    HighscoreTable highscores;

    // Where the platform is met; tests replace the clock and the message box.
    Clock* clock = &systemClock_;
    MessageBox* messageBox = &sdlMessageBox_;
    EventPump events;
    SettingsStore settingsStore;
    TableStore tableStore{settingsStore, settings};
    std::string archivePath;     // empty: beside the executable
    bool windowed = false;       // --window
    DemoSession* demo = nullptr; // a demo recorded or replayed (--record, --replay), else none
    // Frames at most one per display refresh; off for runs that measure how fast frames can be drawn.
    FramePacer framePacer;
    bool framePacing = true;

private:
    // The gamepad's meaning reaches the game as the keyboard's and the mouse's would.
    class PadRouting final : public PadTarget {
    public:
        explicit PadRouting(Application& app) : app_(app) {}
        void padKey(uint8_t vk, bool down) override { app_.keyboardHook.onKeyEvent(vk, down); }
        void padMouseButton(uint32_t button, bool down) override { app_.mouseHook.onButton(button, down); }
        void padPointer(int32_t& x, int32_t& y) const override {
            x = app_.mouseHook.pointerX;
            y = app_.mouseHook.pointerY;
        }
        void padMovePointer(int32_t x, int32_t y) override { app_.mouseHook.onMove(x, y); }
        bool padSceneButton(uint8_t button, bool down) override {
            Scene* scene = app_.scenes_.current();
            return scene != nullptr && scene->onPadButton(button, down);
        }

    private:
        Application& app_;
    };

    void drawPointer(const Scene& scene);
    // The idle hub's demo: started from the hub, played a recorded frame at a time at its pace, and
    // ended by the player or its end, which brings the hub back as it was.
    void loadAttractDemo(const std::string& archive);
    void startAttract();
    void playAttractFrame(uint32_t elapsedMs);
    void endAttract();
    void saveScreenshot();
    void toggleFullScreen();

    SystemClock systemClock_;
    SdlMessageBox sdlMessageBox_;
    bool screenshotRequested_ = false;
    AttractMode attract_;
    DemoFrame attractFrame_;    // the demo's next frame
    uint32_t attractDueMs_ = 0; // the time passed towards it
    struct BeforeAttract {      // what the demo borrows, given back at its end
        bool soundSwitch = true;
        std::array<uint8_t, 3> gameKeys = {};
        uint32_t randomState = 0;
        HighscoreTable table; // a demo that played to the end of its game would have entered it
    } beforeAttract_;
    PadRouting padRouting_{*this};
    GamepadControls gamepad_{padRouting_, settings.gameKeys};
    Services services_;
    SceneDirector scenes_{events}; // after everything the scenes use, so the scenes go first
};

// The archive files a run reads: the archive, and in a language other than German the translation
// beside it (kax-en.stg beside kax.stg).
std::vector<std::string> archiveFilesFor(const std::string& archive);

// The Application for the whole process; its scene director holds the three scenes.
extern std::unique_ptr<Application>& theApplication;

// Creates the Application, then the game, the hub and the intro on its services. Tests use it too.
void createProcessObjects();
// Destroys them in the reverse order.
void destroyProcessObjects();

// Creates the four objects, runs the mode over the settings file the options name (the player's
// own unless --settings names another), reports a caught failure after shutdown, destroys the
// objects. Returns the process exit status (0, also after a reported failure).
int runMain(const LaunchOptions& options, DemoSession* demo = nullptr);

} // namespace kax
