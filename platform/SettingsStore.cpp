/*
 * Reads and changes one key's values in a settings file, with no copy held in memory between
 * calls. Each read goes through load, which parses the whole file anew and takes no lock, because
 * a rename swaps the file in one step and a reader sees either the old or the new text. Each
 * change goes through update, which holds the lock from before its load until the new file is in
 * place, so two writers cannot both start from the same old contents.
 */
#include "platform/SettingsStore.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

namespace kax {

namespace {

// Holds an exclusive advisory lock on a companion file for the lifetime of the object.
class FileLock {
public:
    // The lock sits on a companion file because the settings file itself is replaced by each
    // write; a lock on it would stay with the old file while another process locked the new one.
    explicit FileLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // A signal can interrupt the wait for another holder, so it is taken up again.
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

// The part before the last slash: "/a/b.reg" gives "/a", and a bare "b.reg" gives ".", the working
// directory.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool writeAtomically(const std::string& path, const std::string& text) {
    // Beside the target, since rename cannot cross file systems. The name is fixed, so callers
    // must hold the lock or two writers would share it.
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    bool ok = done == text.size() && fsync(fd) == 0;
    // close stands first so that it runs even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, as the new file is already in place.
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

std::string SettingsStore::defaultPath() {
    return configDirectory() + "/settings.reg";
}

SettingsStore::SettingsStore(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key)) {}

// A file that cannot be opened gives nothing with damaged false; one that opens but does not parse
// gives nothing with damaged true. Only update acts on the difference.
std::optional<RegistryDocument> SettingsStore::load(bool& damaged) const {
    damaged = false;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto doc = parseRegistryText(text);
    damaged = !doc.has_value();
    return doc;
}

bool SettingsStore::keyExists() const {
    bool damaged = false;
    auto doc = load(damaged);
    return doc && doc->find(key_) != nullptr;
}

std::optional<RegistryValue> SettingsStore::read(const std::string& name) const {
    bool damaged = false;
    auto doc = load(damaged);
    if (!doc) return std::nullopt;
    const RegistrySection* section = doc->find(key_);
    if (section == nullptr) return std::nullopt;
    const RegistryValue* value = section->find(name);
    if (value == nullptr) return std::nullopt;
    return *value;
}

std::vector<RegistryValue> SettingsStore::readAll() const {
    bool damaged = false;
    auto doc = load(damaged);
    const RegistrySection* section = doc ? doc->find(key_) : nullptr;
    return section != nullptr ? section->values : std::vector<RegistryValue>{};
}

bool SettingsStore::update(const RegistryValue* values, size_t count, bool onlyMissing) {
    if (!makeDirectories(directoryOf(path_))) return false;
    FileLock lock(path_ + ".lock");
    if (!lock.locked()) return false;
    bool damaged = false;
    RegistryDocument doc = load(damaged).value_or(RegistryDocument{});
    // When the damaged file cannot be moved aside, the write is given up rather than overwriting
    // it.
    if (damaged && std::rename(path_.c_str(), (path_ + ".bad").c_str()) != 0) return false;
    RegistrySection& section = doc.section(key_);
    // With a count of 0 the loop does nothing but the file is still written, which createKey
    // relies on. If a name occurs twice, the later value wins, or the first when onlyMissing is
    // set.
    for (size_t i = 0; i < count; ++i)
        if (!onlyMissing || section.find(values[i].name) == nullptr) section.set(values[i]);
    return writeAtomically(path_, writeRegistryText(doc));
}

bool SettingsStore::createKey() {
    // An existing key returns early, without rewriting the file.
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
