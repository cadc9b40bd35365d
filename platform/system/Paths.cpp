// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Paths.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/SmallFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kax {

// Works out where the game's own files and the player's folders are, mostly by cutting and joining
// path strings. Files that come with the game are derived from the running executable: the place
// beside it is tried first, then the installation folder reached by climbing from the executable
// to the prefix. The player's folders come from absolute XDG variables, else from the home folder,
// with the password database behind HOME. Only makeDirectories creates anything; a path returned
// by the others may not exist yet.
std::string replaceExtension(const std::string& path, const std::string& extension) {
    const size_t separator = path.find_last_of("/\\:");
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "a.b/kax" with "stg" gives "a.b/kax.stg", not
    // "a.stg".
    const size_t stemEnd = (dot != std::string::npos && dot >= nameStart) ? dot : path.size();
    return path.substr(0, stemEnd) + "." + extension;
}

std::string executablePath() {
#if defined(__EMSCRIPTEN__)
    return BrowserExecutablePath; // the page puts the archives beside it
#else
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure gives an empty path.
    if (n <= 0) return {};
    return std::string(buffer.data(), size_t(n));
#endif
}

namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/usr/bin/kax" gives "/usr/bin", "/kax" gives "/", and a bare "kax" gives ".", so a caller can
// always append "/" and a name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The installation's prefix of an executable in PREFIX/binDir: its folder less as many folders as
// binDir has ("" for "/").
std::string prefixOf(const std::string& executable, const std::string& binDir) {
    std::string prefix = folderOf(executable);
    // A trailing slash in binDir yields an empty part, which must not count as a step up. With
    // "bin", "/usr/bin/kax" starts at "/usr/bin" and ends at "/usr".
    for (const std::filesystem::path& part : std::filesystem::path(binDir))
        if (!part.empty() && part != ".") prefix = folderOf(prefix);
    // The caller adds its own "/", so the root has to be empty here or the path would begin with
    // two slashes.
    return prefix == "/" ? "" : prefix;
}

// The file beside the executable when it is there (a build folder, an unpacked game), otherwise in
// the installation's folder when that has it; the first when neither exists, for the message.
std::string besideOrInstalled(const std::string& executable, const std::string& beside,
                              const std::string& binDir, const std::string& installedFolder) {
    const std::string installed = prefixOf(executable, binDir) + "/" + installedFolder + "/" + nameOf(beside);
    return !fileExists(beside) && fileExists(installed) ? installed : beside;
}

} // namespace

const InstallLayout& installLayout() {
    static const InstallLayout layout{KAX_INSTALL_BINDIR, KAX_INSTALL_DATADIR, KAX_INSTALL_DOCDIR,
                                      KAX_INSTALL_LIBEXECDIR};
    return layout;
}

// With a binDir of "bin" and a dataDir of "share/kax", "/usr/bin/kax" looks for
// "/usr/bin/kax.stg", then "/usr/share/kax/kax.stg".
std::string archivePathFor(const std::string& executable, const InstallLayout& layout) {
    return besideOrInstalled(executable, replaceExtension(executable, "stg"), layout.binDir, layout.dataDir);
}

std::string archivePath() {
    return archivePathFor(gameExecutablePath());
}

std::string helperPathFor(const std::string& game, const char* name, const InstallLayout& layout) {
    return besideOrInstalled(game, folderOf(game) + "/" + name, layout.binDir, layout.libexecDir);
}

std::string dialogsProgramPathFor(const std::string& game, const InstallLayout& layout) {
    return helperPathFor(game, DialogsProgramName, layout);
}

std::string gameExecutablePathFor(const std::string& executable, const InstallLayout& layout) {
    if (nameOf(executable) != DialogsProgramName) return executable;
    // The two folders swap roles here: the dialogs program sits in libexecDir, so that is what is
    // stripped to reach the prefix, and the game is looked for in binDir.
    return besideOrInstalled(executable, folderOf(executable) + "/" + GameProgramName, layout.libexecDir,
                             layout.binDir);
}

std::string gameExecutablePath() {
    return gameExecutablePathFor(executablePath());
}

std::string translationArchivePath(const std::string& archive, const std::string& languageCode) {
    const std::string withStg = replaceExtension(archive, "stg");
    // The four characters cut are the ".stg" just put there, so the length cannot underflow:
    // "kax.stg" with "de" gives "kax-de.stg".
    return withStg.substr(0, withStg.size() - 4) + "-" + languageCode + ".stg";
}

std::string manualPathFor(const std::string& executable, const InstallLayout& layout) {
    return besideOrInstalled(executable, folderOf(executable) + "/README.html", layout.binDir, layout.docDir);
}

std::string manualPath() {
    return manualPathFor(gameExecutablePath());
}

std::string fileUrl(const std::string& path) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes must be unsigned, or one above 127 would give a negative index into Hex. Each byte
    // is escaped by itself: a space (0x20) becomes "%20".
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += Hex[c >> 4];
            url += Hex[c & 15];
        }
    }
    return url;
}

namespace {

// The home folder of the password database, said once with what is wrong with HOME (unset or
// empty): the user's files never land in the current folder or at the root because HOME is missing.
std::string homeOfPasswordDatabase(const char* homeProblem) {
    // The static runs this once, so only the first caller's homeProblem is reported and later
    // calls get the same folder.
    static const std::string home = [homeProblem] {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        std::string folder;
        // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
        // tested. pw_dir points into buffer and is copied before that goes away.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
            folder = found->pw_dir;
        reportDiagnostic(std::string(homeProblem) +
                         (folder.empty() ? " and the user has no home folder; using /nonexistent"
                                         : "; using " + folder + " from the password database"));
        return folder.empty() ? std::string("/nonexistent") : folder;
    }();
    return home;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return homeOfPasswordDatabase("HOME is not set");
    return home[0] != '\0' ? home : homeOfPasswordDatabase("HOME is empty");
}

// A folder the environment names by an absolute path, else one below the home folder.
std::string baseDirectory(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    return homeDirectory() + "/" + homeRelative;
}

std::string userDirectory(const char* variable, const char* homeRelative) {
    return baseDirectory(variable, homeRelative) + "/kax";
}

// A folder of user-dirs.dirs, which the desktop writes as shell assignments: NAME="$HOME/Folder" or
// NAME="/absolute/folder", with backslash escapes. Anything else (a comment, another form) is no
// assignment of the folder, as for the desktop's own reader.
std::optional<std::string> userDirsValue(const std::string& text, const std::string& name) {
    std::optional<std::string> found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        // Moved on before any continue below, so a skipped line cannot be read again.
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // The opening quote is part of the match, so an unquoted value or a longer variable name
        // is passed over.
        const std::string prefix = name + "=\"";
        if (line.substr(0, prefix.size()) != prefix) continue;
        line.remove_prefix(prefix.size());
        std::string value;
        bool closed = false;
        // An escaped quote is added to the value without ending it; a line that runs out before a
        // bare quote is dropped.
        for (size_t i = 0; i < line.size() && !closed; ++i) {
            if (line[i] == '"')
                closed = true;
            else if (line[i] == '\\' && i + 1 < line.size())
                value += line[++i];
            else
                value += line[i];
        }
        if (!closed) continue;
        // Five is the length of "$HOME": "$HOME/Pics" and "$HOME" alone are accepted,
        // "$HOMER/Pics" is not.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            found = homeDirectory() + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
    }
    return found; // the last assignment counts, as when the file is read by a shell
}

} // namespace

std::string configDirectory() {
    return userDirectory("XDG_CONFIG_HOME", ".config");
}

// The first of three sources wins: the environment variable, the desktop's user-dirs.dirs, then
// Pictures in the home folder. A file that can't be read or lacks a usable assignment leads to the
// last.
std::string picturesDirectory() {
    const char* value = std::getenv("XDG_PICTURES_DIR");
    if (value != nullptr && value[0] == '/') return std::string(value) + "/kax";
    const std::string dirsFile = baseDirectory("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    const SmallFile dirs = readSmallFile(dirsFile, 64 * 1024);
    if (dirs.status == SmallFileStatus::Read)
        if (auto folder = userDirsValue(dirs.bytes, "XDG_PICTURES_DIR")) return *folder + "/kax";
    return homeDirectory() + "/Pictures/kax";
}

std::string dataDirectory() {
    return userDirectory("XDG_DATA_HOME", ".local/share");
}

Result<> makeDirectories(const std::string& path) {
    // Starting at 1 skips the leading slash, and the end counts as a separator: "/a/b" makes "/a",
    // then "/a/b". Folders already there keep their permissions.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return Failure{prefix + ": " + std::strerror(errno)};
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked;
    // an empty path skips the loop and fails here.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return Failure{path + ": not a folder"};
}

} // namespace kax
