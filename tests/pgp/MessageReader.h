// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a reader of our messages does, written out for the tests from the formats alone: strip the
// armour, and undo cipher feedback with its resynchronisation.

#include "pgp/Armour.h"
#include "pgp/Idea.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kax {

// The binary message, or nothing when the lines or the checksum are wrong.
inline std::optional<std::vector<uint8_t>> dearmour(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "-----BEGIN PGP MESSAGE-----") return std::nullopt;
    if (!std::getline(in, line) || line != "Version: 2.3a") return std::nullopt;
    if (!std::getline(in, line) || !line.empty()) return std::nullopt;
    std::vector<uint8_t> out;
    auto decode = [&](const std::string& chars, std::vector<uint8_t>& into) {
        uint32_t group = 0;
        int count = 0, pad = 0;
        for (char c : chars) {
            group <<= 6;
            if (c == '=')
                ++pad;
            else
                group |= uint32_t(alphabet.find(c));
            if (++count == 4) {
                for (int i = 0; i < 3 - pad; ++i) into.push_back(uint8_t(group >> (16 - 8 * i)));
                group = 0;
                count = pad = 0;
            }
        }
    };
    while (std::getline(in, line) && line[0] != '=') {
        if (line.size() > 64 || line.find('\r') != std::string::npos) return std::nullopt;
        decode(line, out);
    }
    std::vector<uint8_t> crc;
    decode(line.substr(1), crc);
    if (crc.size() != 3 || (uint32_t(crc[0]) << 16 | crc[1] << 8 | crc[2]) != crc24(out)) return std::nullopt;
    if (!std::getline(in, line) || line != "-----END PGP MESSAGE-----") return std::nullopt;
    return out;
}

// Decrypts data whose first firstPiece bytes were encrypted as a piece of their own.
inline std::vector<uint8_t> cfbDecrypt(const IdeaKey& key, std::vector<uint8_t> data, size_t firstPiece) {
    IdeaCipher cipher(key);
    IdeaBlock reg{};
    auto piece = [&](size_t from, size_t to) {
        for (size_t at = from; at < to; at += 8) {
            size_t n = std::min<size_t>(8, to - at);
            IdeaBlock stream = cipher.encrypt(reg);
            uint8_t produced[8];
            std::memcpy(produced, data.data() + at, n);
            for (size_t i = 0; i < n; ++i) data[at + i] ^= stream[i];
            std::memmove(reg.data(), reg.data() + n, 8 - n);
            std::memcpy(reg.data() + 8 - n, produced, n);
        }
    };
    piece(0, firstPiece);
    piece(firstPiece, data.size());
    return data;
}

} // namespace kax
