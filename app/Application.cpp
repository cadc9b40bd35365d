// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/DemoPlayer.h"
#include "app/DemoRun.h"
#include "app/GameArchives.h"
#include "graphics/Screen.h"
#include "platform/display/SdlPresenter.h"
#include "platform/system/Paths.h"
#include "platform/system/Threads.h"
#include "platform/window/PageControls.h"
#include "resources/CMyException.h"
#include "resources/Language.h"
#include "resources/StringTable.h"
#include "resources/icon/ProgramIcon.h"
#include "settings/LanguageChoice.h"

#include <filesystem>
#include <future>

namespace kax {

// The holder is never destroyed: a library that ends the process from inside one of its calls (Xlib
// when the display connection is lost) runs the exit handlers, and the Application's destructors
// would call into that dead connection and never return. runMain destroys the objects in order.
std::unique_ptr<Application>& theApplication = *new std::unique_ptr<Application>;

namespace {

// The title passes the game off as an office chart, in the language the game speaks; code page 1252.
constexpr const char* WindowTitles[LanguageCount] = {"Oberfl\xE4"
                                                     "chendiagramm Kax",
                                                     "Surface Chart Kax"};
// The window manager scales the window's icon to its task bar and title bar.
constexpr int WindowIconSize = 64;

} // namespace

Application::Application()
    : services_{display_,    storage_,  SceneSound(sound_), settingsStore_, settings_, highscores_,
                tableStore_, runStore_, keyboardHook_,      mouseHook_,     scenes_,   runControl_} {
    scenes_.watch(output_);
    scenes_.watch(runs_);
}

Application::~Application() {
    sound_.close();
    storage_.close();
}

void Application::configure(const RunSetup& setup) {
    if (!setup.settingsFile.empty()) settingsStore_ = SettingsStore(setup.settingsFile);
    settingsStore_.setReadOnly(setup.settingsReadOnly);
    runStore_.setFolder(runsFolderFor(setup.settingsFile));
    runStore_.setReadOnly(setup.settingsReadOnly);
    archivePath_ = setup.archivePath;
    windowed_ = setup.windowed;
    rendererOption_ = setup.renderer;
    if (!setup.framePacing) SdlPresenter::disableVsync();
    loop_.setPacing(setup.framePacing);
    windowEvents_.setClock(setup.clock != nullptr ? *setup.clock : systemClock_);
    replay_ = setup.replay;
    recorder_ = setup.recorder;
    attract_.setPacing(setup.framePacing);
    // A player's run plays the idle hub's demo; a demo's run keeps to its own events.
    if (replay_ != nullptr)
        loop_.setEvents(*replay_);
    else if (recorder_ != nullptr)
        loop_.setEvents(windowEvents_);
    else
        loop_.setEvents(attract_);
    loop_.setFrameSink(setup.frames);
    messageBox_ = setup.messageBox != nullptr ? setup.messageBox : &sdlMessageBox_;
}

std::string Application::archiveFile() const {
    return archivePath_.empty() ? kax::archivePath() : archivePath_;
}

void Application::initRunMode() {
    loadSettings();
    if (replay_ != nullptr) replay_->applyStart(settings_, highscores_);
    runStore_.tableStarted(highscores_);
    // The window system's connection first, while this is the process's only thread: its input
    // method reads files a character at a time, and once there is a second thread every read locks.
    if (Result<> video = mainWindow_.openVideo(); !video)
        throw CMyException(StringWindowFailed, video.reason());
    // Then the window manager's answer takes most of the window's making; what the first frame
    // needs besides the window loads meanwhile, its pictures once the display's mode is prepared.
    std::promise<void> displayPrepared;
    std::future<void> loading =
        std::async(PlatformHasThreads ? std::launch::async : std::launch::deferred,
                   [this, mode = displayPrepared.get_future()] { loadFirstFrame(mode); });
    const bool fullScreen = !windowed_ && settings_.fullScreen != 0;
    const Result<> prepared = display_.prepare(ScreenWidth, ScreenHeight, settings_.colourDepth, fullScreen);
    displayPrepared.set_value();
    if (Result<> window = mainWindow_.create(WindowTitles[currentLanguage()], fullScreen); !window)
        throw CMyException(StringWindowFailed, window.reason());
    loop_.start();
    display_.renderer = chooseRenderer();
    if (Result<> display = prepared ? display_.show(mainWindow_) : prepared; !display)
        throw CMyException(StringDisplayFailed, display.reason());
    loop_.pacer().setRefreshRate(mainWindow_.refreshRate());
    if (!keyboardHook_.install(mainWindow_)) throw CMyException(StringInputFailed);
    if (!mouseHook_.install(mainWindow_, pump_)) throw CMyException(StringInputFailed);
    loading.get(); // the archive's or a picture's failure
    findAttractDemo();
    startDemos();
    setFullScreenButtonAction([this] { loop_.toggleFullScreen(); }); // the browser's page has one
    scenes_.switchScene(firstScene());
    pump_.deferWindowSystem(); // the first frame is shown before the window's first events are handled
    startPending_ = true;
}

void Application::loadFirstFrame(const std::future<void>& displayPrepared) {
    openGameArchives(storage_, archiveFile());
    runs_.setArchives(archiveFilesFor(archiveFile())); // hashed on a thread of its own
    displayPrepared.wait();
    uiImages_.loadAll(storage_, display_);
    scenes_.prepare(firstScene());
}

SceneState Application::firstScene() const {
    // A run begins with its game; anything else with the opening picture.
    return replay_ != nullptr && replay_->start().beginsInGame ? SceneGame : SceneIntro;
}

void Application::runOnce() {
    loop_.runOnce();
    if (startPending_) finishStart();
}

void Application::finishStart() {
    startPending_ = false;
    settingsStore_.createKey(); // a file written, which the first frame need not wait for
    mainWindow_.setIcon(drawProgramIcon(WindowIconSize), WindowIconSize);
    // A sound output that cannot be opened leaves the game silent; nothing is reported.
    sound_.open(storage_, settings_.sound);
    pump_.openGamepads(); // without them the game goes on with keyboard and mouse
}

void Application::findAttractDemo() {
    if (replay_ != nullptr || recorder_ != nullptr) return;
    const std::filesystem::path archive = archiveFile();
    runControl_.enableRuns(archiveFilesFor(archive.string())); // the table's runs play as the idle demo does
    for (const std::string& path :
         {settings_.championDemo, archive.parent_path().append(ChampionDemoFile).string(),
          archive.parent_path().append(AttractDemoFile).string()}) {
        std::error_code missing;
        if (path.empty() || !std::filesystem::exists(path, missing)) continue;
        attract_.setDemo(path, {archive.string()});
        return;
    }
    // A build without the demo: the hub only waits.
}

void Application::startDemos() {
    if (replay_ != nullptr) replay_->applyStartInput(keyboardHook_, mouseHook_);
    if (recorder_ != nullptr &&
        recorder_->begin(demoStartOf(settings_, highscores_, keyboardHook_, mouseHook_)))
        loop_.record(recorder_->writer());
}

void Application::shutdown() {
    startPending_ = false;
    scenes_.destroy();
    uiImages_.releaseAll();
    keyboardHook_.remove();
    mouseHook_.remove();
    pump_.closeGamepads();
    display_.release();
    mainWindow_.destroy();
    // After the window: SDL lets the sound device play out two callbacks' worth when it closes, and
    // the player sees the game gone meanwhile. Not beside it on a thread of its own: SDL's subsystem
    // counts, which both ends change, are no thread's to share.
    sound_.close();
    storage_.close();
    if (!settingsStore_.readOnly()) saveSettings();
}

void Application::runGameMode() {
    initRunMode();
    beginLoop();
    while (running()) runOnce();
    shutdown();
}

void Application::showError(const std::string& textCp1252) {
    messageBox_->showError(textCp1252);
}

void Application::loadSettings() {
    settings_ = kax::loadSettings(settingsStore_);
    if (!settings_.highscoreRows.empty()) highscores_.setRawBytes(settings_.highscoreRows);
}

RendererChoice Application::chooseRenderer() {
    if (!rendererOption_.empty() && !settingsStore_.readOnly() &&
        settingsStore_.write(SettingsStore::text(SettingsValueRenderer, rendererOption_)))
        settings_.renderer = rendererOption_;
    RendererChoice choice = RendererChoice::Auto;
    if (!parseRendererChoice(rendererOption_.empty() ? settings_.renderer : rendererOption_, choice))
        choice = RendererChoice::Auto; // a stored name this version does not know
    return choice;
}

void Application::saveSettings() {
    // The game changes only the table (its new rows, merged into what the file holds; a store after
    // a confirmed name that failed is tried again here). What the file lacks is written too, so the
    // first run leaves every value in it.
    tableStore_.storeNow(highscores_);
    const auto table = highscores_.rawBytes();
    Settings complete = settings_;
    complete.highscoreRows.assign(table.begin(), table.end());
    settingsStore_.writeMissing(formatSettings(complete));
    // The runs of rows in this game's table or in the file's (another game's rows) are kept.
    HighscoreTable stored;
    stored.setRawBytes(settings_.highscoreRows);
    runStore_.finish({highscores_, stored});
}

void createProcessObjects() {
    theApplication = std::make_unique<Application>();
    theApplication->scenes().create(theApplication->services());
}

void destroyProcessObjects() {
    theApplication.reset();
}

} // namespace kax
