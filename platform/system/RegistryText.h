// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// REGEDIT4 text, the format of the settings file: sections named by a registry key, each with
// "Name"="text", "Name"=hex:20,25,27 or "Name"=dword:0000000f values. Parsing takes text and
// returns values; writing returns text. File access lives in SettingsStore.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kax {

struct RegistryValue {
    enum Type : uint8_t { Text, Binary, Dword };
    std::string name;
    Type type = Text;
    std::vector<uint8_t> data; // text without terminator (code page 1252), raw bytes, or 4 LE bytes
};

struct RegistrySection {
    std::string key; // e.g. HKEY_CURRENT_USER\SOFTWARE\...
    std::vector<RegistryValue> values;

    const RegistryValue* find(const std::string& name) const;
    // Replaces the value of that name, or appends it.
    void set(RegistryValue value);

    // Where each name's value lies in values, so that reading a file of many values stays linear;
    // rebuilt when values were added or removed without set.
    mutable std::unordered_map<std::string, size_t> positions = {};

private:
    const RegistryValue* indexed(const std::string& name) const;
};

struct RegistryDocument {
    std::vector<RegistrySection> sections;

    RegistrySection* find(const std::string& key);
    const RegistrySection* find(const std::string& key) const;
    RegistrySection& section(const std::string& key); // found or appended
};

// nullopt when the text is not a REGEDIT4 file or a line cannot be read.
std::optional<RegistryDocument> parseRegistryText(const std::string& text);
std::string writeRegistryText(const RegistryDocument& document);

} // namespace kax
