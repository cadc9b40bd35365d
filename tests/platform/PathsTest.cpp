// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Paths.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace kax {
namespace {

// The extension starts at the last dot of the last component, whichever way the slashes lean. The
// dot in the folder kax.d is left alone, and a name without an extension gets one.
TEST(Paths, ArchiveBesideTheExecutable) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Games\\Play.exe", "C:\\Games\\Play.stg"},
        {"/usr/games/kax", "/usr/games/kax.stg"},
        {"/opt/kax.d/kax", "/opt/kax.d/kax.stg"},
        {"/opt/kax/kax.bin", "/opt/kax/kax.stg"},
        {"kax", "kax.stg"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceExtension(c.path, "stg"), c.expected);
    EXPECT_EQ(archivePath(), archivePathFor(executablePath()));
    EXPECT_NE(executablePath().find("platform-tests"), std::string::npos);
}

// An installed game finds its archive and manual in its installation's folders, wherever the
// installation was unpacked; files beside the executable win, as in the build folder.
TEST(Paths, ArchiveAndManualBesideTheExecutableOrInTheInstallation) {
    // The third layout has a leading "./" and a closing slash, and its program folder is two
    // levels deep: both "libexec" and "kax" have to come off /opt/libexec/kax before share/kax and
    // doc are put on /opt.
    const struct Case {
        InstallLayout layout;
        const char* game;
    } cases[] = {
        {{"bin", "share/kax", "share/doc/kax", "libexec/kax"}, "/usr/bin/kax"},
        {{"games", "share/games/kax", "share/doc/kax", "lib/games/kax"}, "/usr/games/kax"},
        {{"./libexec/kax/", "share/kax", "doc", "lib/kax"}, "/opt/libexec/kax/kax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        // Three states follow one another: no files, files in the installation, files there and
        // beside the executable. Each builds on the one before, so their order matters. The
        // executable itself is not created; its path is enough.
        TempDir dir;
        const std::string game = dir.path() + c.game;
        const std::string beside = game.substr(0, game.rfind('/'));
        std::filesystem::create_directories(beside);
        EXPECT_EQ(archivePathFor(game, c.layout), beside + "/kax.stg")
            << "neither: the message names the usual place";
        EXPECT_EQ(manualPathFor(game, c.layout), beside + "/README.html");

        const std::string prefix = dir.path() + (c.game[1] == 'u' ? "/usr" : "/opt");
        const std::string data = prefix + "/" + c.layout.dataDir;
        const std::string doc = prefix + "/" + c.layout.docDir;
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(doc);
        std::ofstream(data + "/kax.stg") << "x";
        std::ofstream(doc + "/README.html") << "x";
        EXPECT_EQ(archivePathFor(game, c.layout), data + "/kax.stg");
        EXPECT_EQ(manualPathFor(game, c.layout), doc + "/README.html");

        // The installation's files are still there, so this shows which place wins and not just
        // that a file is found.
        std::ofstream(beside + "/kax.stg") << "x";
        std::ofstream(beside + "/README.html") << "x";
        EXPECT_EQ(archivePathFor(game, c.layout), beside + "/kax.stg");
        EXPECT_EQ(manualPathFor(game, c.layout), beside + "/README.html");
    }
    // Cutting "/kax" at its slash leaves an empty folder, and the archive must still be /kax.stg,
    // with one slash.
    EXPECT_EQ(archivePathFor("/kax", {"bin", "share/kax", "share/doc/kax", "libexec/kax"}), "/kax.stg");
}

// The game finds the dialogs' program beside it or in the installation's libexec folder, and the
// dialogs' program finds the game (and so the game's archive and manual) the other way round.
TEST(Paths, TheGameAndItsDialogsProgramFindEachOther) {
    const InstallLayout layouts[] = {{"bin", "share/kax", "share/doc/kax", "libexec/kax"},
                                     {"games", "share/games/kax", "share/doc/kax", "lib/games/kax"}};
    for (const InstallLayout& layout : layouts) {
        SCOPED_TRACE(layout.binDir);
        TempDir dir;
        const std::string prefix = dir.path() + "/usr";
        const std::string game = prefix + "/" + layout.binDir + "/kax";
        const std::string installed = prefix + "/" + layout.libexecDir + "/kax-dialogs";
        std::filesystem::create_directories(prefix + "/" + layout.binDir);
        std::filesystem::create_directories(prefix + "/" + layout.libexecDir);
        // At first the dialogs' program is in libexecDir alone, so the lookup has to go from the
        // game's folder up to the prefix and down again: usr/bin/kax leads to
        // usr/libexec/kax/kax-dialogs.
        std::ofstream(installed) << "x";
        std::ofstream(game) << "x";
        EXPECT_EQ(dialogsProgramPathFor(game, layout), installed);
        EXPECT_EQ(gameExecutablePathFor(installed, layout), game);
        EXPECT_EQ(gameExecutablePathFor(game, layout), game) << "the game is its own";

        // A second copy beside the game now competes with the installed one, which is still there,
        // and takes precedence.
        std::ofstream(prefix + "/" + layout.binDir + "/kax-dialogs") << "x";
        EXPECT_EQ(dialogsProgramPathFor(game, layout), prefix + "/" + layout.binDir + "/kax-dialogs")
            << "beside the game, as in the build folder";
        EXPECT_EQ(gameExecutablePathFor(prefix + "/" + layout.binDir + "/kax-dialogs", layout), game);
    }
}

TEST(Paths, TheTranslationLiesBesideItsArchive) {
    // The language goes between the name and its extension. "v1.2" in the second path is a folder,
    // so its dot is no extension and the name "game" is kept whole.
    EXPECT_EQ(translationArchivePath("/usr/share/kax/kax.stg", "en"), "/usr/share/kax/kax-en.stg");
    EXPECT_EQ(translationArchivePath("/opt/v1.2/game", "en"), "/opt/v1.2/game-en.stg");
}

TEST(Paths, FileUrlsEncodeWhatUrlsDoNotCarry) {
    EXPECT_EQ(fileUrl("/usr/share/doc/kax/README.html"), "file:///usr/share/doc/kax/README.html");
    // Encoding goes byte by byte, so the two UTF-8 bytes C3 BC of one letter become %C3%BC. "/"
    // stays as it is, while "#" and "?" are encoded because a URL would otherwise start a fragment
    // or a query there.
    EXPECT_EQ(fileUrl("/home/J\xC3\xBCrgen \xC3\x96/a#b?.html"),
              "file:///home/J%C3%BCrgen%20%C3%96/a%23b%3F.html");
}

TEST(Paths, UserFoldersFollowXdg) {
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(configDirectory(), "/tmp/cfg/kax");
    // The XDG rules accept absolute paths only, so a relative one counts as unset and the folder
    // falls back to HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(configDirectory(), "/home/player/.config/kax");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(picturesDirectory(), "/home/player/Pictures/kax");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(), "/home/player/.local/share/kax");
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(dataDirectory(), "/tmp/data/kax");
}

// Without HOME the user's files go below the home folder of the password database, never into the
// current folder or the root's; the game says so once.
TEST(Paths, WithoutHomeTheUsersHomeFolderComesFromThePasswordDatabase) {
    // A later getpwuid call may overwrite this record, so the folder is copied into home at once;
    // afterwards user is only compared with null.
    const passwd* user = getpwuid(getuid());
    const std::string home = user != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "/nonexistent";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_PICTURES_DIR", "/tmp/shots", 1);
    // The message comes once a process, so no earlier lookup in it may have been without HOME.
    // Three lookups follow, and said has to hold one line, worded for the state at the first.
    testing::internal::CaptureStderr();
    unsetenv("HOME");
    EXPECT_EQ(configDirectory(), home + "/.config/kax");
    setenv("HOME", "", 1);
    EXPECT_EQ(dataDirectory(), home + "/.local/share/kax");
    EXPECT_EQ(configDirectory(), home + "/.config/kax");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, user != nullptr
                        ? "kax: HOME is not set; using " + home + " from the password database\n"
                        : "kax: HOME is not set and the user has no home folder; using /nonexistent\n");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(configDirectory(), "/home/player/.config/kax");
}

// An empty HOME counts as none, and the game says that it is empty (in a process of its own, as
// the home folder is said once a process).
TEST(Paths, AnEmptyHomeIsSaidToBeEmpty) {
    // The threadsafe style starts the binary afresh for the child instead of just forking. A
    // forked child would inherit the state in which the test above has already used up the
    // message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const passwd* user = getpwuid(getuid());
    const std::string home = user != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "/nonexistent";
    const std::string expected =
        user != nullptr ? "kax: HOME is empty; using " + home + " from the password database\n"
                        : "kax: HOME is empty and the user has no home folder; using /nonexistent\n";
    unsetenv("XDG_CONFIG_HOME");
    // Expectations failing in the child would not reach the parent, so both checks go into the
    // exit code. Printing the captured text again shows it when the code is wrong.
    EXPECT_EXIT(
        {
            setenv("HOME", "", 1);
            testing::internal::CaptureStderr();
            const bool below = configDirectory() == home + "/.config/kax";
            const std::string said = testing::internal::GetCapturedStderr();
            std::fprintf(stderr, "%s", said.c_str());
            std::exit(below && said == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The pictures folder the desktop names in user-dirs.dirs, read the way its shell form is: the last
// plain assignment counts, $HOME only at the start, comments and other forms are none.
TEST(Paths, ScreenshotsGoToThePicturesFolderTheDesktopNames) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    setenv("HOME", "/home/spieler", 1);
    unsetenv("XDG_PICTURES_DIR");
    // $HOMEWORK begins like $HOME but is another variable, and a value without quotes is not read
    // either; both end at the default Pictures folder. In the second case the escaped quotes
    // become plain ones in the folder's name.
    const struct {
        const char* file;
        const char* folder;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/spieler/Bilder/kax"},
        {"# XDG_PICTURES_DIR=\"$HOME/Alt\"\n  XDG_PICTURES_DIR=\"/srv/Fotos \\\"neu\\\"\"\n",
         "/srv/Fotos \"neu\"/kax"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/home/spieler/Fotos/kax"},
        {"XDG_PICTURES_DIR=\"relative/Bilder\"\n", "/home/spieler/Pictures/kax"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/Bilder\"\n", "/home/spieler/Pictures/kax"},
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/spieler/Pictures/kax"},
        {"", "/home/spieler/Pictures/kax"},
    };
    for (const auto& c : cases) {
        // Rewritten for each case, so the lookup has to read the file anew and keep nothing from
        // the last call.
        std::ofstream(dir.path() + "/user-dirs.dirs", std::ios::trunc) << c.file;
        EXPECT_EQ(picturesDirectory(), c.folder) << c.file;
    }
    setenv("XDG_PICTURES_DIR", "/tmp/shots", 1); // set for this session: it counts first
    EXPECT_EQ(picturesDirectory(), "/tmp/shots/kax");
}

} // namespace
} // namespace kax
