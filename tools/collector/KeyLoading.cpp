// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/KeyLoading.h"

#include "pgp/Wipe.h"
#include "platform/system/SmallFile.h"
#include "tools/collector/HighscoreReader.h"
#include "tools/hiscore/CollectorKey.h"
#include "tools/hiscore/Passphrase.h"

namespace kax {

namespace {

// Reads the key file, finds a passphrase if one is needed, and turns both into a ready key
// operation with its identifier. A passphrase file, when given, is read even for an unprotected
// key; the terminal is asked only when no passphrase was read and the key is protected. A guard
// set up before the first possible return clears the file's bytes and the passphrase.
constexpr size_t SecretKeyFileMaxSize = 1 << 16;

// Runs its function when the scope ends, whichever way it ends.
template <class Function>
class AtExit {
public:
    explicit AtExit(Function function) : function_(std::move(function)) {}
    ~AtExit() { function_(); }
    // A copy would run the function a second time when it is destroyed.
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    Function function_;
};

} // namespace

Result<LoadedKey> loadCollectorKey(const std::string& path,
                                   const std::optional<std::string>& passphraseFile) {
    SmallFile file = readSmallFile(path, SecretKeyFileMaxSize);
    PassphraseRead passphrase;
    // Must be declared after file and passphrase: locals are destroyed in reverse order, so both
    // buffers still exist when the guard runs. It captures by reference and so also wipes a
    // passphrase that is assigned further down.
    const AtExit wiped([&] {
        wipe(file.bytes.data(), file.bytes.size());
        if (passphrase.text) wipe(passphrase.text->data(), passphrase.text->size());
    });
    if (file.status != SmallFileStatus::Read) return Failure{path + ": " + file.reason};
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                         file.bytes.size());
    if (passphraseFile) {
        passphrase = readPassphraseFile(*passphraseFile);
        if (!passphrase.text)
            return Failure{"cannot read " + *passphraseFile +
                           (passphrase.tooLong ? ": its first line is too long" : "")};
    }
    if (!passphrase.text && secretKeyIsProtected(bytes)) {
        // Only a key read without a passphrase asks for one, so there is none to wipe here.
        passphrase = readPassphraseFromTerminal("Passphrase for the collector's key: ");
        if (!passphrase.text) return Failure{path + ": the key is protected; give --passphrase-file"};
    }
    const Result<CollectorKey> read = readSecretKey(bytes, passphrase.text);
    if (!read) return Failure{path + ": " + read.reason()};
    std::optional<SecretKeyOperation> operation = SecretKeyOperation::of(*read);
    if (!operation) return Failure{path + ": the key's numbers do not work together"};
    // The identifier is derived from the key's own modulus, so it cannot disagree with the
    // operation it is returned with.
    return LoadedKey{std::move(*operation), keyIdentifierOf(read->n)};
}

} // namespace kax
