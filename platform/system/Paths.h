// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File locations of the program: the archive and the manual beside the executable or in its
// installation's data folders, the per-user folders.

#include "platform/system/Result.h"

#include <string>

namespace kax {

// The same directory and base name with the extension replaced (or added): "C:\Games\Play.exe"
// gives "C:\Games\Play.stg", "/usr/games/kax" gives "/usr/games/kax.stg".
std::string replaceExtension(const std::string& path, const std::string& extension);

// The running executable's full path ("/proc/self/exe"); empty when it cannot be read. In the browser
// the game has no file of its own: the page lays its archives out beside this path.
std::string executablePath();
constexpr const char* BrowserExecutablePath = "/kax/kax";

// Where an installation keeps the game's files, each relative to the installation's prefix: the
// folders the build was configured with, e.g. "bin", "share/kax", "share/doc/kax" and
// "libexec/kax", or in the games layout "games", "share/games/kax", "share/doc/kax" and
// "lib/games/kax".
struct InstallLayout {
    std::string binDir;
    std::string dataDir;
    std::string docDir;
    std::string libexecDir; // the programs the game starts itself
};
// The layout this build installs.
const InstallLayout& installLayout();

// The archive of an executable: its path with the extension ".stg" (beside it, as in the build
// folder), or else that name in the installation's data folder when the file is there. The prefix is
// the executable's folder less the layout's binDir, so the same binary works under any prefix and
// unpacked anywhere: "/opt/x/usr/games/kax" gives "/opt/x/usr/games/kax.stg" or
// "/opt/x/usr/share/games/kax/kax.stg".
std::string archivePathFor(const std::string& executable, const InstallLayout& layout = installLayout());
// The archive of the running game.
std::string archivePath();

// The game's program, and the dialogs' program it starts for the configuration and the send
// dialog, so that a game never loads the dialogs' libraries.
constexpr const char* GameProgramName = "kax";
constexpr const char* DialogsProgramName = "kax-dialogs";
constexpr const char* WaylandSurfaceModuleName = "kax-wayland-surface.so";
// A file the game's executable uses (the dialogs' program, a module): beside it (a build folder)
// or else in the installation's libexec folder.
std::string helperPathFor(const std::string& game, const char* name,
                          const InstallLayout& layout = installLayout());
std::string dialogsProgramPathFor(const std::string& game, const InstallLayout& layout = installLayout());
// The game's executable of a running program: the program itself, or for the dialogs' program the
// game beside it or in the installation's bin folder; the archive and the manual are the game's.
std::string gameExecutablePathFor(const std::string& executable,
                                  const InstallLayout& layout = installLayout());
std::string gameExecutablePath();
// The archive of a language's translated files beside an archive: "/usr/share/kax/kax.stg" and
// "en" give "/usr/share/kax/kax-en.stg".
std::string translationArchivePath(const std::string& archive, const std::string& languageCode);

// The manual (README.html) beside the executable, or else in the installation's documentation folder.
std::string manualPathFor(const std::string& executable, const InstallLayout& layout = installLayout());
std::string manualPath();

// A "file://" URL of an absolute path, with the bytes URLs do not carry as such percent-encoded.
std::string fileUrl(const std::string& path);

// ${XDG_CONFIG_HOME:-$HOME/.config}/kax
std::string configDirectory();

// The player's pictures folder and in it kax: XDG_PICTURES_DIR from the environment, else from
// ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs (where a German desktop names ~/Bilder), else
// ~/Pictures.
std::string picturesDirectory();

// ${XDG_DATA_HOME:-$HOME/.local/share}/kax
std::string dataDirectory();

// Creates a directory and its parents (mode 0700 for new ones); fails, with the folder that failed
// and why, unless it exists afterwards.
Result<> makeDirectories(const std::string& path);

} // namespace kax
