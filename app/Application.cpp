// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/GameArchives.h"
#include "graphics/Screen.h"
#include "platform/display/SdlPresenter.h"
#include "platform/system/Paths.h"
#include "resources/CMyException.h"
#include "resources/Language.h"
#include "resources/StringTable.h"
#include "resources/icon/ProgramIcon.h"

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
    : services_{display_,    storage_,    SceneSound(sound_), settingsStore_, settings_,
                highscores_, tableStore_, keyboardHook_,      mouseHook_,     scenes_} {}

Application::~Application() {
    sound_.close();
    storage_.close();
}

void Application::configure(const RunSetup& setup) {
    if (!setup.settingsFile.empty()) settingsStore_ = SettingsStore(setup.settingsFile);
    settingsStore_.setReadOnly(setup.settingsReadOnly);
    archivePath_ = setup.archivePath;
    windowed_ = setup.windowed;
    rendererOption_ = setup.renderer;
    framePacing_ = setup.framePacing;
    if (!framePacing_) SdlPresenter::disableVsync();
    clock_ = setup.clock != nullptr ? setup.clock : &systemClock_;
    events_ = setup.events;
    if (events_ == nullptr) { // a player's run: the idle hub plays its demo
        attract_.setBaseClock(*clock_);
        attract_.setPacing(framePacing_);
        attract_.setHost(demoRouting_);
        events_ = &attract_;
        clock_ = &attract_.clock();
    }
    frameSink_ = setup.frames != nullptr ? setup.frames : &noFrameSink_;
    messageBox_ = setup.messageBox != nullptr ? setup.messageBox : &sdlMessageBox_;
}

std::string Application::archiveFile() const {
    return archivePath_.empty() ? kax::archivePath() : archivePath_;
}

void Application::initRunMode() {
    loadSettings();
    events_->startFrom(settings_, highscores_);
    if (!mainWindow_.create(WindowTitles[currentLanguage()], !windowed_))
        throw CMyException(StringWindowFailed, mainWindow_.lastError());
    mainWindow_.setIcon(drawProgramIcon(WindowIconSize), WindowIconSize);
    running_ = true;
    active_ = true; // a headless window never reports the focus: start active
    display_.renderer = chooseRenderer();
    if (!display_.create(mainWindow_, ScreenWidth, ScreenHeight, settings_.colourDepth,
                         mainWindow_.fullScreen()))
        throw CMyException(StringDisplayFailed, display_.lastError());
    framePacer_.setRefreshRate(mainWindow_.refreshRate());
    openGameArchives(storage_, archiveFile());
    // A sound output that cannot be opened leaves the game silent; nothing is reported.
    sound_.open(storage_, settings_.sound);
    if (!keyboardHook_.install(mainWindow_)) throw CMyException(StringInputFailed);
    if (!mouseHook_.install(mainWindow_, pump_)) throw CMyException(StringInputFailed);
    pump_.openGamepads(); // without them the game goes on with keyboard and mouse
    if (events_ == &attract_) loadAttractDemo(archiveFile());
    events_->startInput(keyboardHook_, mouseHook_);
    uiImages_.loadAll(storage_, display_);
    scenes_.switchScene(SceneIntro);
}

void Application::shutdown() {
    scenes_.destroy();
    uiImages_.releaseAll();
    sound_.close();
    keyboardHook_.remove();
    mouseHook_.remove();
    pump_.closeGamepads();
    display_.release();
    mainWindow_.destroy();
    storage_.close();
    if (!settingsStore_.readOnly()) saveSettings();
}

void Application::runGameMode() {
    initRunMode();
    runLoop();
    shutdown();
}

void Application::showError(const std::string& textCp1252) {
    messageBox_->showError(textCp1252);
}

void createProcessObjects() {
    theApplication = std::make_unique<Application>();
    theApplication->scenes().create(theApplication->services());
}

void destroyProcessObjects() {
    theApplication.reset();
}

} // namespace kax
