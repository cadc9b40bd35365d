#pragma once
// File locations of the program: the archive beside the executable, the per-user folders.

#include <string>

namespace kax {

// The same directory and base name with the extension replaced (or added): "C:\Games\Play.exe"
// gives "C:\Games\Play.stg", "/usr/games/kax" gives "/usr/games/kax.stg".
std::string replaceExtension(const std::string& path, const std::string& extension);

// The running executable's full path ("/proc/self/exe"); empty when it cannot be read.
std::string executablePath();

// The archive of this executable: its path with the extension ".stg".
std::string archivePath();

// ${XDG_CONFIG_HOME:-$HOME/.config}/kax
std::string configDirectory();

// ${XDG_PICTURES_DIR:-$HOME/Pictures}/kax
std::string picturesDirectory();

// ${XDG_DATA_HOME:-$HOME/.local/share}/kax
std::string dataDirectory();

// Creates a directory and its parents (mode 0700 for new ones); true when it exists afterwards.
bool makeDirectories(const std::string& path);

} // namespace kax
