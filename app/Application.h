#pragma once
// The one central object: it owns everything the run modes share (window, display, archive, sound,
// settings, input, the current scene, the highscores) and runs the game mode's start-up, frame loop
// and shutdown. Scenes reach it through theApplication.

#include "app/CommandLine.h"
#include "app/InputHooks.h"
#include "app/InterimServices.h"
#include "graphics/DisplayDevice.h"
#include "graphics/ImageName.h"
#include "graphics/ImageSet.h"
#include "highscore/HighscoreTable.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "storage/StorageArchive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kax {

enum SceneState : uint32_t {
    SceneIntro = 0,
    SceneHighscore = 1,
    SceneGame = 2,
    SceneOutro = 3,
    SceneNone = 4,
};

class Application {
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
    void switchScene(uint32_t newState, bool keepCurrent);
    void handleWindowEvent(const WindowEvent& event);

    // Input routing, called by the hooks with this object as context.
    void handleKey(uint8_t vk, bool down);
    void handleMouseButton(uint32_t button, bool down);
    void handleMouseMove(int32_t x, int32_t y);

    // Settings on the key-value store.
    void loadSettings();
    void saveSettings();
    void loadHighscores();
    void saveHighscores();
    // The archive beside the executable (or the one set in archivePath); throws CMyException.
    void openStorage();

    Window mainWindow;
    bool running = false;
    bool active = false;
    uint32_t lastFrameTime = 0;
    bool firstPass = false;
    DisplayDevice display;
    ImageSet uiImages{applicationImages};
    SoundOutput soundOutput;
    uint32_t soundEnabled = 1;
    bool soundAvailable = false;
    uint32_t musicEnabled = 1;
    uint32_t sampleRate = 22050;
    uint32_t stereo = 1;
    uint32_t volume = 15;
    int32_t waveDevice = -1;
    bool soundSwitch = true;
    uint32_t colourDepth = 16;
    std::string recipient;
    KeyboardHook keyboardHook;
    MouseHook mouseHook;
    std::array<uint8_t, 3> gameKeys = {0x20, 0x25, 0x27};
    StorageArchive storage;
    uint32_t sceneState = SceneNone;
    HighscoreTable highscores;

    // Where the platform is met; tests replace the clock and the message box.
    Clock* clock = &systemClock_;
    MessageBox* messageBox = &sdlMessageBox_;
    EventPump events;
    SettingsStore settings;
    std::string archivePath; // empty: beside the executable
    bool windowed = false;   // --window
    bool storeSettingsOnShutdown = true;

private:
    RegistryValue highscoreValue() const;
    void drawPointer();
    void drawIntroPointer();
    void drawPointerFrame(uint32_t frame);
    void leaveCurrentScene();
    void startMusic(uint32_t channel);
    void saveScreenshot();

    SystemClock systemClock_;
    SdlMessageBox sdlMessageBox_;
    bool screenshotRequested_ = false;
};

class GameScene;
class HighscoreScene;
class IntroScene;

// The four objects that live for the whole process, created by runMain in this order.
extern std::unique_ptr<Application> theApplication;
extern std::unique_ptr<GameScene> theGameScene;
extern std::unique_ptr<HighscoreScene> theHighscoreScene;
extern std::unique_ptr<IntroScene> theIntroScene;

// Creates the four objects, runs the mode, reports a caught failure after shutdown, destroys the
// objects. Returns the process exit status (0, also after a reported failure).
int runMain(RunMode mode, bool windowed);

// The default address highscores are mailed to; a setting like any other.
extern const char* const DefaultRecipient;

} // namespace kax
