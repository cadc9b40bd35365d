// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text inside the program is code page 1252; SDL and Qt want UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kax {

std::string cp1252ToUtf8(const std::string& text);
// Characters without a code page 1252 form become '?'.
std::string utf8ToCp1252(const std::string& text);

// The text with its first "%d" replaced by the number in decimal. Nothing else in the text is read
// as a format, so texts from data files can hold any characters.
std::string withNumber(std::string_view text, int64_t number);

// Two hexadecimal digits a byte, lower case ("0a1f") or upper case ("0A1F").
enum class HexCase { Lower, Upper };
std::string hexText(std::span<const uint8_t> bytes, HexCase letters = HexCase::Lower);

} // namespace kax
