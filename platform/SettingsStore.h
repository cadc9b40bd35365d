#pragma once
// The per-user key-value store that stands in for the registry: one REGEDIT4 file. Every write
// re-reads the file under an advisory lock, changes one value and replaces the file atomically
// (temporary file, fsync, rename), so a crash never leaves a torn file and the values another
// process wrote meanwhile survive. A file that cannot be parsed is kept beside it as ".bad" before
// the first write replaces it.

#include "platform/RegistryText.h"

#include <optional>
#include <string>
#include <vector>

namespace kax {

class SettingsStore {
public:
    // The game's file: ${XDG_CONFIG_HOME:-$HOME/.config}/kax/settings.reg.
    static std::string defaultPath();
    static constexpr const char* GameKey = "HKEY_CURRENT_USER\\SOFTWARE\\ORVAL WORKS\\QSVX\\KAX";

    explicit SettingsStore(std::string path = defaultPath(), std::string key = GameKey);

    const std::string& path() const { return path_; }
    // Whether the file holds the key (a damaged file holds nothing).
    bool keyExists() const;
    // Makes the key if it is missing; true when it exists afterwards.
    bool createKey();
    std::optional<RegistryValue> read(const std::string& name) const;
    // Every value of the key, read at once; empty when the file or the key is missing or damaged.
    std::vector<RegistryValue> readAll() const;
    // Stores one value; false when the file cannot be written (the old file then stays).
    bool write(RegistryValue value);
    // Stores several values in one replacement of the file.
    bool write(const std::vector<RegistryValue>& values);
    // Stores those of the values that the file does not hold yet, leaving every stored one as it is.
    bool writeMissing(const std::vector<RegistryValue>& values);

    static RegistryValue text(const std::string& name, const std::string& text);
    static RegistryValue binary(const std::string& name, const void* data, size_t size);

private:
    std::optional<RegistryDocument> load(bool& damaged) const;
    bool update(const RegistryValue* values, size_t count, bool onlyMissing = false);

    std::string path_;
    std::string key_;
};

} // namespace kax
