// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game started as a player starts it, beside archives that are not what they should be: each
// is refused at once with the message, the file and the reason, and status 1.

#include "app/Demo.h"
#include "tests/support/Eventually.h"
#include "tests/support/RunCommand.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kax {
namespace {

// A copy of the game in its own folder, so the files beside it are the test's.
std::string copyOfTheGame(const TempDir& dir) {
    const std::string game = dir.path() + "/kax";
    std::filesystem::copy_file(KAX_BIN_DIR "/kax", game);
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    return game;
}

// Runs the game headless; a game that never ends is killed and reported as such.
ProgramRun runGame(const TempDir& dir, const std::string& game, const std::string& language) {
    const std::string out = dir.path() + "/run.out";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
        if (freopen(out.c_str(), "w", stderr) == nullptr) _exit(126);
        execl(game.c_str(), "kax", "--language", language.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (!eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the game did not end";
        return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = slurp(out);
    return run;
}

void cutCopy(const std::string& from, const std::string& to, std::uintmax_t size) {
    std::filesystem::copy_file(from, to);
    std::filesystem::resize_file(to, size);
}

TEST(StartFaults, OnlyARegularFileIsAnArchive) {
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        TempDir dir;
        const std::string game = copyOfTheGame(dir);
        std::filesystem::copy_file(KAX_BIN_DIR "/kax.stg", dir.path() + "/kax.stg");
        const std::string fifo = dir.path() + (language == std::string("de") ? "/kax.stg" : "/kax-en.stg");
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const ProgramRun run = runGame(dir, game, language);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Can't open storage file.\n" + fifo + ": not a regular file"),
                  std::string::npos)
            << run.err;
    }
}

// A replay or a recording identifies the archives before the game opens them: a FIFO in their place
// fails that at once too (the test gives a waiting read a writer, so that it ends either way).
TEST(StartFaults, AFifoCannotBeIdentifiedAsAnArchive) {
    TempDir dir;
    const std::string fifo = dir.path() + "/kax.stg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        std::atomic<bool> done{false};
        bool identified = true;
        std::thread identify([&] {
            DemoStart start;
            start.version = version;
            identified = identifyArchives(start, {fifo});
            done = true;
        });
        const bool atOnce = eventually([&] { return done.load(); });
        if (!atOnce) close(open(fifo.c_str(), O_WRONLY));
        identify.join();
        EXPECT_TRUE(atOnce);
        EXPECT_FALSE(identified);
    }
}

// An archive that holds less than its directory names: the game's own would fail a picture only
// when a scene first wants it, after its start; a translation would leave every missing file to the
// German archive, so that half of the game came in the other language.
TEST(StartFaults, ADamagedArchiveIsRefused) {
    for (const char* language : {"de", "en"}) {
        const std::string file = language == std::string("de") ? "kax.stg" : "kax-en.stg";
        const auto size = std::filesystem::file_size(KAX_BIN_DIR "/" + file);
        for (const std::uintmax_t cut : {std::uintmax_t(100), size / 2, size - 1}) {
            SCOPED_TRACE(file + " cut at " + std::to_string(cut));
            TempDir dir;
            const std::string game = copyOfTheGame(dir);
            for (const char* whole : {"kax.stg", "kax-en.stg"})
                if (whole != file)
                    std::filesystem::copy_file(KAX_BIN_DIR "/" + std::string(whole),
                                               dir.path() + "/" + whole);
            cutCopy(KAX_BIN_DIR "/" + file, dir.path() + "/" + file, cut);
            const ProgramRun run = runGame(dir, game, language);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.find("Can't open storage file.\n" + dir.path() + "/" + file + ": damaged"), 0u)
                << run.err;
        }
    }
}

TEST(StartFaults, TheMessageNamesTheFileAndTheReason) {
    TempDir dir;
    const std::string game = copyOfTheGame(dir);
    ProgramRun run = runGame(dir, game, "de");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Can't open storage file.\n" + dir.path() + "/kax.stg: No such file or directory"),
              std::string::npos)
        << run.err;

    cutCopy(KAX_BIN_DIR "/kax.stg", dir.path() + "/kax.stg", 12);
    run = runGame(dir, game, "de");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(dir.path() + "/kax.stg: not an archive"), std::string::npos) << run.err;
}

// The box that says the dialogs cannot be started ends the program: English in both languages.
TEST(StartFaults, TheDialogsFailureIsEnglishInBothLanguages) {
    TempDir dir;
    const std::string game = copyOfTheGame(dir);
    for (const char* language : {"de", "en"}) {
        const CommandResult r =
            runCommand("SDL_VIDEODRIVER=dummy '" + game + "' --language " + language + " /c 2>&1");
        EXPECT_EQ(r.status, 1) << language;
        EXPECT_NE(r.output.find("The settings and mail dialogs could not be started:"), std::string::npos)
            << r.output;
    }
}

// The message box is shown by a child process on X11; a game killed while it shows its box takes
// the box with it. Each step waits for what the one before did (the server, the box's process, the
// game's end); the bounded wait for the box's end only turns "never" into a failure.
TEST(StartFaults, AKilledGameTakesItsMessageBoxWithIt) {
    if (runCommand("command -v Xvfb >/dev/null").status != 0) GTEST_SKIP() << "Xvfb is not installed";
    TempDir dir;
    const std::string game = copyOfTheGame(dir); // without its archive: the box comes at once
    const std::string script =
        "cd '" + dir.path() +
        "' && { Xvfb -displayfd 3 -screen 0 800x600x24 3>display 2>/dev/null & x=$!; }; "
        "while [ ! -s display ]; do kill -0 $x 2>/dev/null || { echo no server; exit 0; }; sleep 0.05; done; "
        "export DISPLAY=:$(cat display); "
        "XDG_CONFIG_HOME='" +
        dir.path() + "/config' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" + game +
        "' --window >/dev/null 2>&1 & k=$!; "
        "c=; until [ -n \"$c\" ]; do "
        "  kill -0 $k 2>/dev/null || { echo no box; kill $x; exit 0; }; "
        "  for p in /proc/[0-9]*; do [ \"$(cut -d' ' -f4 $p/stat 2>/dev/null)\" = $k ] && c=${p#/proc/}; "
        "done; "
        "  sleep 0.05; done; "
        "kill -9 $k; wait $k 2>/dev/null; "
        "n=0; while [ -d /proc/$c ] && [ \"$(cut -d' ' -f3 /proc/$c/stat 2>/dev/null)\" != Z ]; do "
        "  n=$((n+1)); [ $n -gt 2400 ] && { echo box stays; kill -9 $c; kill $x; exit 0; }; sleep 0.05; "
        "done; "
        "kill $x; echo ended";
    const CommandResult r = runCommand(script);
    EXPECT_EQ(r.output, "ended\n");
}

} // namespace
} // namespace kax
