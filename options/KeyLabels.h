// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game key's name as the game's fonts write it (code page 1252): its character for letters,
// digits and punctuation as the keyboard shows it, otherwise the label on the key.

#include "resources/Language.h"

#include <cstdint>
#include <string>

namespace kax {

std::string keyLabel(uint8_t vk, Language language = currentLanguage());

} // namespace kax
