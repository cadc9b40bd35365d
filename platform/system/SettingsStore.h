// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user key-value store that stands in for the registry: one REGEDIT4 file. Every write
// re-reads the file under an advisory lock, changes only the values it is given and replaces the
// file atomically (temporary file, fsync, rename), so a crash never leaves a torn file and the values
// another process wrote meanwhile survive.
//
// Reading never blocks and never throws. A file that is there but holds no settings (text that does
// not parse, a folder, a device or FIFO in its place, a read error, more than MaxFileSize bytes) is
// damaged: it reads as empty and is kept beside it as ".bad" before the first write replaces it. A
// file that cannot be opened (permission denied) is unreadable: it reads as empty, is never written
// over, and the reason is told once on standard error.
//
// A write that fails (no folder, no lock, a full disk, a file that would pass MaxFileSize) keeps the
// old file and says why in one line on standard error. A symbolic link in the file's place that
// names a settings file is followed: the file it names is replaced, with the temporary and lock
// files beside it, and the link stays, so settings kept elsewhere stay linked.

#include "platform/system/RegistryText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kax {

class SettingsStore {
public:
    // The game's file: ${XDG_CONFIG_HOME:-$HOME/.config}/kax/settings.reg.
    static std::string defaultPath();
    static constexpr const char* GameKey = "HKEY_CURRENT_USER\\SOFTWARE\\ORVAL WORKS\\QSVX\\KAX";
    // A settings file is a few hundred bytes; anything past this is not one. Reading and writing
    // both keep to it, so a file the store wrote always reads back.
    static constexpr size_t MaxFileSize = 1 << 20;

    enum class FileState : uint8_t { Missing, Readable, Damaged, Unreadable };

    explicit SettingsStore(std::string path = defaultPath(), std::string key = GameKey);

    const std::string& path() const { return path_; }
    // How the file reads now.
    FileState state() const;
    // Whether the file holds the key (a damaged or unreadable file holds nothing).
    bool keyExists() const;
    // Makes the key if it is missing; true when it exists afterwards.
    bool createKey();
    // A read-only store reads the file as ever and writes nothing: every write fails, the file
    // stays as it is (a replayed demo).
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    std::optional<RegistryValue> read(const std::string& name) const;
    // Every value of the key, read at once; empty when the file or the key is missing, damaged or
    // unreadable.
    std::vector<RegistryValue> readAll() const;
    // Stores one value; false when the file cannot be written (the old file then stays, and the
    // store has said why).
    bool write(RegistryValue value);
    // Stores several values in one replacement of the file.
    bool write(const std::vector<RegistryValue>& values);
    // Stores those of the values that the file does not hold yet, leaving every stored one as it is.
    bool writeMissing(const std::vector<RegistryValue>& values);
    // Changes the key as the file holds it now, under the lock: change gets the key's stored values
    // (the section is empty when there are none) and the result replaces the file.
    bool modify(const std::function<void(RegistrySection&)>& change);

    static RegistryValue text(const std::string& name, const std::string& text);
    static RegistryValue binary(const std::string& name, const void* data, size_t size);

private:
    struct Loaded {
        FileState state = FileState::Missing;
        RegistryDocument document;
        std::string reason;
    };
    Loaded load() const;
    bool update(const RegistryValue* values, size_t count, bool onlyMissing = false);
    std::string fileToReplace() const;
    bool replace(const std::string& file, const std::function<void(RegistrySection&)>& change);
    bool fail(const std::string& reason);
    void tellOnce(const std::string& message) const;

    std::string path_;
    std::string key_;
    bool readOnly_ = false;
};

} // namespace kax
