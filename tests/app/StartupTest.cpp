// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game started as a player starts it, without its archive: the message, exit status 1 (a failed
// start is no success for launchers and scripts), and the settings of a first start stored.

#include "tests/support/Eventually.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace kax {
namespace {

TEST(Startup, WithoutTheArchiveTheGameSaysSoAndEndsInOrder) {
    TempDir dir;
    const std::string game = dir.path() + "/kax"; // a copy with no kax.stg beside it
    std::filesystem::copy_file(KAX_BIN_DIR "/kax", game);
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    CommandResult r =
        runCommand("XDG_CONFIG_HOME='" + dir.path() + "/config' SDL_VIDEODRIVER=dummy '" + game + "' 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Can't open storage file."), std::string::npos) << r.output;

    std::ifstream in(dir.path() + "/config/kax/settings.reg", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\"Sound\"=\"3 4294967295 1 1 22050 1 15\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"DDraw\"=\"1 16\""), std::string::npos);
    EXPECT_NE(text.find("\"Key\"=hex:20,25,27"), std::string::npos);
    EXPECT_NE(text.find("\"HiScore\"=hex:"), std::string::npos);
}

// The way to the screen chosen once is kept for the runs after it; a name it does not know is refused.
TEST(Startup, TheRendererChosenIsKept) {
    TempDir dir;
    const std::string game = dir.path() + "/kax"; // without its archive it ends right after the display
    std::filesystem::copy_file(KAX_BIN_DIR "/kax", game);
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    const std::string run =
        "XDG_CONFIG_HOME='" + dir.path() + "/config' SDL_VIDEODRIVER=dummy '" + game + "'";
    auto stored = [&] {
        std::ifstream in(dir.path() + "/config/kax/settings.reg", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    runCommand(run + " --renderer gpu 2>&1");
    EXPECT_NE(stored().find("\"Renderer\"=\"gpu\""), std::string::npos) << stored();
    runCommand(run + " 2>&1");
    EXPECT_NE(stored().find("\"Renderer\"=\"gpu\""), std::string::npos) << stored();
    runCommand(run + " --renderer cpu 2>&1");
    EXPECT_NE(stored().find("\"Renderer\"=\"cpu\""), std::string::npos) << stored();
    const CommandResult wrong = runCommand(run + " --renderer vulkan 2>&1");
    EXPECT_NE(wrong.output.find("--renderer wants auto, cpu or gpu"), std::string::npos) << wrong.output;
    EXPECT_NE(stored().find("\"Renderer\"=\"cpu\""), std::string::npos) << stored();
}

TEST(Startup, TheMessageNamesTheSystemsReason) {
    TempDir dir;
    CommandResult r =
        runCommand("XDG_CONFIG_HOME='" + dir.path() +
                   "' KAX_DISPLAY_DEPTHS=none SDL_VIDEODRIVER=dummy '" KAX_BIN_DIR "/kax' 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no display mode of 640 x 480 is offered"), std::string::npos) << r.output;
    r = runCommand("XDG_CONFIG_HOME='" + dir.path() +
                   "' SDL_VIDEODRIVER=nonesuch '" KAX_BIN_DIR "/kax' --window 2>&1");
    EXPECT_NE(r.output.find("nonesuch not available"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 1);
    // With no display at all the game does not fall back on a window nobody sees, and what the player
    // reads is the game's message alone, also where the session has no runtime folder.
    for (const std::string& runtime :
         {"XDG_RUNTIME_DIR='" + dir.path() + "'", std::string("-u XDG_RUNTIME_DIR")}) {
        r = runCommand("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " + runtime +
                       " XDG_CONFIG_HOME='" + dir.path() + "' '" KAX_BIN_DIR "/kax' --window 2>&1");
        EXPECT_EQ(r.output.rfind("Can't create main window\nno display: no window system can be opened (", 0),
                  0u)
            << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2) << r.output;
        EXPECT_EQ(r.status, 1);
    }
    // A timedemo that never showed a frame has no figures to give.
    r = runCommand("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + dir.path() +
                   "' '" KAX_BIN_DIR "/kax' --replay '" KAX_SOURCE_DIR
                   "/tests/e2e/data/game.dem' --timedemo 2>&1");
    EXPECT_EQ(r.output.find("fps"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 1);
}

// When the X server goes away (the session ends), the game ends too instead of spinning in its exit.
// Each step waits for what the one before did (the server's display number, the game's window), so
// a slow machine only makes it slower; a game that never ends fails at the test's timeout.
TEST(Startup, TheGameEndsWhenItsDisplayGoesAway) {
    if (runCommand("command -v Xvfb >/dev/null && command -v xdotool >/dev/null").status != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    TempDir dir;
    const std::string script =
        "cd '" + dir.path() +
        "' && { Xvfb -displayfd 3 -screen 0 800x600x24 3>display 2>/dev/null & x=$!; }; "
        "while [ ! -s display ]; do kill -0 $x 2>/dev/null || { echo no server; exit 0; }; sleep 0.05; done; "
        "export DISPLAY=:$(cat display); "
        "XDG_CONFIG_HOME='" +
        dir.path() +
        "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" KAX_BIN_DIR "/kax' --window >/dev/null 2>&1 & k=$!; "
        "xdotool search --sync --pid $k >/dev/null; kill $x; wait $k; echo ended";
    const CommandResult r = runCommand(script);
    EXPECT_EQ(r.output, "ended\n");
}

TEST(Startup, HelpAndVersionPrintAndEnd) {
    CommandResult help = runCommand("'" KAX_BIN_DIR "/kax' --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--window"), std::string::npos);
    CommandResult version = runCommand("'" KAX_BIN_DIR "/kax' --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("kax ", 0), 0u);
    // An option the game does not know is a usage error, not a start of the game.
    CommandResult unknown = runCommand("'" KAX_BIN_DIR "/kax' --vers 2>&1");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("unknown option --vers"), std::string::npos) << unknown.output;
}

// The game links none of the dialogs' libraries; /c and /h hand the process over to the dialogs'
// program with the same command line.
TEST(Startup, TheDialogsAreAProgramOfTheirOwn) {
    const CommandResult linked = runCommand("ldd '" KAX_BIN_DIR "/kax'");
    ASSERT_EQ(linked.status, 0) << linked.output;
    EXPECT_EQ(linked.output.find("libQt"), std::string::npos) << linked.output;
    EXPECT_NE(linked.output.find("libSDL2"), std::string::npos) << linked.output;

    TempDir dir;
    const std::string settings = dir.path() + "/settings.reg";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        execl(KAX_BIN_DIR "/kax", "kax", "/c", "--settings", settings.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The same process runs the sheet: its executable becomes the dialogs' program.
    const std::string exe = "/proc/" + std::to_string(game) + "/exe";
    EXPECT_TRUE(eventually([&] {
        std::error_code error;
        return std::filesystem::read_symlink(exe, error).filename() == "kax-dialogs";
    }));
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the sheet waits for the player";
}

TEST(Startup, WithoutTheDialogsProgramTheGameSaysWhichIsMissing) {
    TempDir dir;
    const std::string game = dir.path() + "/kax"; // a copy with no kax-dialogs beside it
    std::filesystem::copy_file(KAX_BIN_DIR "/kax", game);
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    for (const char* mode : {"/c", "-H"}) {
        const CommandResult r =
            runCommand("SDL_VIDEODRIVER=dummy '" + game + "' --language en " + mode + " 2>&1");
        EXPECT_EQ(r.status, 1) << mode;
        EXPECT_NE(r.output.find("The settings and mail dialogs could not be started:\n" + dir.path() +
                                "/kax-dialogs: No such file or directory"),
                  std::string::npos)
            << r.output;
    }
}

// Without /proc the game does not know where it lies: it says the dialogs cannot be found and never
// runs a kax-dialogs from the folder it was started in.
TEST(Startup, WithoutItsOwnPathTheGameRunsNoDialogsFromTheCurrentFolder) {
    if (runCommand("unshare -m --propagation private true 2>/dev/null").status != 0)
        GTEST_SKIP() << "no mount namespace here to hide /proc in";
    TempDir dir;
    const std::string stranger = dir.path() + "/kax-dialogs", ran = dir.path() + "/ran";
    std::ofstream(stranger) << "#!/bin/sh\ntouch '" << ran << "'\n";
    std::filesystem::permissions(stranger, std::filesystem::perms::owner_all);
    const CommandResult r =
        runCommand("cd '" + dir.path() +
                   "' && SDL_VIDEODRIVER=dummy unshare -m --propagation private sh -c "
                   "'mount -t tmpfs none /proc && exec \"" KAX_BIN_DIR "/kax\" --language en /c' 2>&1");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("kax-dialogs cannot be found"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(ran));
}

} // namespace
} // namespace kax
