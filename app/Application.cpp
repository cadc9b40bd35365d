#include "app/Application.h"

#include "app/DemoSession.h"
#include "config/ConfigurationMode.h"
#include "graphics/Screen.h"
#include "highscore/send/SendMode.h"
#include "platform/Paths.h"
#include "resources/CMyException.h"
#include "resources/StringTable.h"

#include <exception>

namespace kax {

// The holder is never destroyed: a library that ends the process from inside one of its calls (Xlib
// when the display connection is lost) runs the exit handlers, and the Application's destructors
// would call into that dead connection and never return. runMain destroys the objects in order.
std::unique_ptr<Application>& theApplication = *new std::unique_ptr<Application>;

namespace {

constexpr const char* WindowTitle = "Oberfl\xE4"
                                    "chendiagramm Kax"; // code page 1252

} // namespace

Application::Application()
    : services_{display,
                storage,
                SceneSound(soundOutput, effects, musicChannels, soundAvailable, soundSwitch),
                settingsStore,
                settings,
                highscores,
                tableStore,
                keyboardHook,
                mouseHook,
                scenes_} {}

Application::~Application() {
    soundOutput.close(); // before anything it mixes
    storage.close();
}

std::vector<std::string> archiveFilesFor(const std::string& archive) {
    if (currentLanguage() == LanguageGerman) return {archive};
    return {archive, translationArchivePath(archive, languageCode(currentLanguage()))};
}

void Application::openStorage() {
    const std::vector<std::string> files =
        archiveFilesFor(archivePath.empty() ? kax::archivePath() : archivePath);
    if (!storage.open(files[0])) throw CMyException(StringStorageFailed);
    if (files.size() > 1 && !storage.openTranslation(files[1]))
        throw CMyException(StringStorageFailed, files[1] + " cannot be opened");
}

void Application::initRunMode() {
    loadSettings();
    if (demo) demo->afterSettings(*this);
    if (!mainWindow.create(WindowTitle, !windowed))
        throw CMyException(StringWindowFailed, mainWindow.lastError());
    running = true;
    active = true; // a headless window never reports the focus: start active
    if (!display.create(mainWindow, ScreenWidth, ScreenHeight, settings.colourDepth, mainWindow.fullScreen()))
        throw CMyException(StringDisplayFailed, display.lastError());
    framePacer.setRefreshRate(mainWindow.refreshRate());
    openStorage();
    // A sound output that cannot be opened leaves the game silent; nothing is reported.
    soundAvailable = initSound(soundOutput, storage, settings.sound, effects, musicChannels);
    if (!keyboardHook.install(mainWindow)) throw CMyException(StringInputFailed);
    if (!mouseHook.install(mainWindow, events)) throw CMyException(StringInputFailed);
    keyboardHook.setCallback(
        [](void* app, uint8_t vk, bool down) { static_cast<Application*>(app)->handleKey(vk, down); }, this);
    mouseHook.setCallbacks(
        [](void* app, uint32_t button, bool down) {
            static_cast<Application*>(app)->handleMouseButton(button, down);
        },
        [](void* app, int32_t x, int32_t y) { static_cast<Application*>(app)->handleMouseMove(x, y); }, this);
    events.openGamepads(); // without them the game goes on with keyboard and mouse
    // A recorded or replayed run has no demo of its own: the idle hub's would be in its events.
    if (!demo) loadAttractDemo(archivePath.empty() ? kax::archivePath() : archivePath);
    if (demo)
        demo->afterInput(*this, archiveFilesFor(archivePath.empty() ? kax::archivePath() : archivePath));
    uiImages.loadAll(storage, display);
    scenes_.switchScene(SceneIntro);
}

void Application::shutdown() {
    scenes_.destroy();
    uiImages.releaseAll();
    soundOutput.close();
    soundAvailable = false;
    keyboardHook.remove();
    mouseHook.remove();
    events.closeGamepads();
    display.release();
    mainWindow.destroy();
    storage.close();
    if (demo) demo->finish();
    if (!settingsStore.readOnly()) saveSettings(); // a replay leaves the player's settings alone
}

void createProcessObjects() {
    theApplication = std::make_unique<Application>();
    theApplication->scenes().create(theApplication->services());
}

void destroyProcessObjects() {
    theApplication.reset();
}

int runMain(const LaunchOptions& options, DemoSession* demo) {
    createProcessObjects();
    Application& app = *theApplication;
    app.windowed = options.windowed;
    if (!options.settingsFile.empty()) app.settingsStore = SettingsStore(options.settingsFile);
    if (demo) demo->attach(app);
    const RunMode mode = options.mode;
    try {
        switch (mode) {
        case RunModeGame:
            app.initRunMode();
            app.runLoop();
            app.shutdown();
            break;
        case RunModeConfig:
        case RunModeConfigNoOwner:
            runConfigurationSheet(app.settingsStore, mode == RunModeConfig);
            break;
        case RunModeSendHighscore:
            app.openStorage();
            runSendHighscore(app.storage, app.settingsStore);
            break;
        case RunModePreview:
            showPreview();
            break;
        }
    } catch (const std::exception& failure) {
        app.shutdown();
        app.messageBox->showError(failure.what());
    }
    destroyProcessObjects();
    return 0;
}

} // namespace kax
