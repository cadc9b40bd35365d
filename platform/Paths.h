#pragma once
// File locations of the program: the archive and the manual beside the executable or in its
// installation's data folders, the per-user folders.

#include <string>

namespace kax {

// The same directory and base name with the extension replaced (or added): "C:\Games\Play.exe"
// gives "C:\Games\Play.stg", "/usr/games/kax" gives "/usr/games/kax.stg".
std::string replaceExtension(const std::string& path, const std::string& extension);

// The running executable's full path ("/proc/self/exe"); empty when it cannot be read.
std::string executablePath();

// The archive of an executable: its path with the extension ".stg" (beside it, as in the build
// folder), or else the installation's PREFIX/share/kax/ with that name when the file is there:
// "/usr/games/kax" gives "/usr/games/kax.stg" or "/usr/share/kax/kax.stg".
std::string archivePathFor(const std::string& executable);
// The archive of the running executable.
std::string archivePath();
// The archive of a language's translated files beside an archive: "/usr/share/kax/kax.stg" and
// "en" give "/usr/share/kax/kax-en.stg".
std::string translationArchivePath(const std::string& archive, const std::string& languageCode);

// The manual (README.html) beside the executable, or else in PREFIX/share/doc/kax/.
std::string manualPathFor(const std::string& executable);
std::string manualPath();

// A "file://" URL of an absolute path, with the bytes URLs do not carry as such percent-encoded.
std::string fileUrl(const std::string& path);

// ${XDG_CONFIG_HOME:-$HOME/.config}/kax
std::string configDirectory();

// ${XDG_PICTURES_DIR:-$HOME/Pictures}/kax
std::string picturesDirectory();

// ${XDG_DATA_HOME:-$HOME/.local/share}/kax
std::string dataDirectory();

// Creates a directory and its parents (mode 0700 for new ones); true when it exists afterwards.
bool makeDirectories(const std::string& path);

} // namespace kax
