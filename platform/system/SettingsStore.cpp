// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/SettingsStore.h"

#include "platform/system/BrowserStorage.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"
#include "platform/system/Result.h"
#include "platform/system/SmallFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

namespace {

// What stands at the path itself, not at the end of a link.
bool isDeviceOrSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 &&
           (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode));
}

// Opens a file of our own beside the settings: a link planted in its place is removed rather than
// followed, so no write ever lands outside the folder.
int openOwnFile(const std::string& path, int flags) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0 || (errno != ELOOP && errno != EEXIST)) return fd;
        if (::unlink(path.c_str()) != 0) return -1;
    }
    return -1;
}

// Holds an exclusive advisory lock on a companion file for the lifetime of the object.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        // Non-blocking open, so a FIFO in its place cannot hold up the game; flock itself still waits.
        fd_ = openOwnFile(path, O_RDWR | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) {
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The file a path names once symbolic links are followed; the path itself when it is no link, and
// when the links go round in a loop (the file is then damaged and replaced like any other).
std::string followLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n <= 0 || size_t(n) == sizeof target) return at;
        const std::string next(target, size_t(n));
        at = next[0] == '/' ? next : directoryOf(at) + "/" + next;
    }
    return path;
}

// Called under the lock: a temporary file left by an interrupted write is replaced, never reused.
Result<> writeAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    int fd = openOwnFile(temporary, O_WRONLY | O_EXCL);
    if (fd < 0) return Failure{"cannot create " + temporary + ": " + std::strerror(errno)};
    size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        std::remove(temporary.c_str());
        return Failure{std::strerror(error)};
    }
    // Make the rename itself durable.
    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    keepUserFiles();
    return {};
}

} // namespace

std::string SettingsStore::defaultPath() {
    return configDirectory() + "/settings.reg";
}

SettingsStore::SettingsStore(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key)) {}

SettingsStore::Loaded SettingsStore::load() const {
    SmallFile file = readSmallFile(path_, MaxFileSize);
    switch (file.status) {
    case SmallFileStatus::Missing:
        return {};
    case SmallFileStatus::Unopenable:
        tellOnce("cannot read " + path_ + " (" + file.reason +
                 "); running on the default settings and leaving the file as it is");
        return {FileState::Unreadable, {}, file.reason};
    case SmallFileStatus::Read:
        if (auto document = parseRegistryText(file.bytes))
            return {FileState::Readable, std::move(*document), {}};
        return {FileState::Damaged, {}, "not a REGEDIT4 file"};
    case SmallFileStatus::NotAFile:
        // A device or socket named as the file itself (--settings /dev/null) is the system's: it is
        // never moved aside or replaced. A link to one is only a link and is kept aside as damaged.
        if (isDeviceOrSocket(path_)) {
            tellOnce("cannot use " + path_ + " (" + file.reason +
                     "); running on the default settings and leaving it as it is");
            return {FileState::Unreadable, {}, file.reason};
        }
        return {FileState::Damaged, {}, file.reason};
    default:
        return {FileState::Damaged, {}, file.reason};
    }
}

// Once a process for each file: the language is read before the game's own store reads the rest.
void SettingsStore::tellOnce(const std::string& message) const {
    static std::mutex toldLock;
    static std::set<std::string> toldFiles;
    std::lock_guard lock(toldLock);
    if (toldFiles.insert(path_).second) reportDiagnostic(message);
}

SettingsStore::FileState SettingsStore::state() const {
    return load().state;
}

bool SettingsStore::keyExists() const {
    return load().document.find(key_) != nullptr;
}

std::optional<RegistryValue> SettingsStore::read(const std::string& name) const {
    const Loaded loaded = load();
    const RegistrySection* section = loaded.document.find(key_);
    if (section == nullptr) return std::nullopt;
    const RegistryValue* value = section->find(name);
    if (value == nullptr) return std::nullopt;
    return *value;
}

std::vector<RegistryValue> SettingsStore::readAll() const {
    Loaded loaded = load();
    RegistrySection* section = loaded.document.find(key_);
    return section != nullptr ? std::move(section->values) : std::vector<RegistryValue>{};
}

bool SettingsStore::update(const RegistryValue* values, size_t count, bool onlyMissing) {
    return modify([&](RegistrySection& section) {
        for (size_t i = 0; i < count; ++i)
            if (!onlyMissing || section.find(values[i].name) == nullptr) section.set(values[i]);
    });
}

// A link is followed only to a settings file: a link to anything else (nothing, a device, a folder,
// a file that holds no settings) is itself kept aside or replaced, so no write ever lands on what
// it names.
std::string SettingsStore::fileToReplace() const {
    const std::string target = followLinks(path_);
    struct stat st {};
    if (target == path_ || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path_;
    return load().state == FileState::Readable ? target : path_;
}

bool SettingsStore::modify(const std::function<void(RegistrySection&)>& change) {
    // A file that is not ours to replace gets no lock file beside it either.
    if (readOnly_ || load().state == FileState::Unreadable) return false;
    const std::string file = fileToReplace();
    if (Result<> folder = makeDirectories(directoryOf(file)); !folder)
        return fail("cannot create the folder " + folder.reason());
    FileLock lock(file + ".lock");
    if (!lock.locked()) return fail("cannot lock " + file + ".lock");
    return replace(file, change);
}

// Called under the lock.
bool SettingsStore::replace(const std::string& file, const std::function<void(RegistrySection&)>& change) {
    Loaded loaded = load();
    // The player's file is never replaced unseen (and that was told when it was read).
    if (loaded.state == FileState::Unreadable) return false;
    if (loaded.state == FileState::Damaged) {
        const std::string kept = file + ".bad";
        if (std::rename(file.c_str(), kept.c_str()) != 0) {
            const std::string why = std::strerror(errno);
            tellOnce(path_ + " is damaged (" + loaded.reason + ") and cannot be kept aside as " + kept +
                     " (" + why + "); settings are not stored");
            return false;
        }
        reportDiagnostic(path_ + " was damaged (" + loaded.reason + "); kept as " + kept +
                         ", default settings used");
    }
    change(loaded.document.section(key_));
    const std::string text = writeRegistryText(loaded.document);
    if (text.size() > MaxFileSize)
        return fail("it would grow to " + std::to_string(text.size()) + " bytes, past the " +
                    std::to_string(MaxFileSize) + " a settings file may have; the file is left as it is");
    if (Result<> written = writeAtomically(file, text); !written) return fail(written.reason());
    return true;
}

bool SettingsStore::fail(const std::string& reason) {
    reportDiagnostic("cannot store settings in " + path_ + " (" + reason + ")");
    return false;
}

bool SettingsStore::createKey() {
    return keyExists() || update(nullptr, 0);
}

bool SettingsStore::write(RegistryValue value) {
    return update(&value, 1);
}

bool SettingsStore::write(const std::vector<RegistryValue>& values) {
    return update(values.data(), values.size());
}

bool SettingsStore::writeMissing(const std::vector<RegistryValue>& values) {
    return update(values.data(), values.size(), true);
}

RegistryValue SettingsStore::text(const std::string& name, const std::string& text) {
    return {name, RegistryValue::Text, std::vector<uint8_t>(text.begin(), text.end())};
}

RegistryValue SettingsStore::binary(const std::string& name, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {name, RegistryValue::Binary, std::vector<uint8_t>(bytes, bytes + size)};
}

} // namespace kax
