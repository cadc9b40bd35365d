// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MD5 message digest of RFC 1321: the random pool's mixing function and the passphrase hash
// of the collector's secret key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kax {

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
    Md5() { reset(); }
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void reset();
    void update(std::span<const uint8_t> bytes);
    void update(const void* bytes, size_t count) { update({static_cast<const uint8_t*>(bytes), count}); }
    // The digest of everything fed since the last reset; the object is reset afterwards.
    Md5Digest finish();

    static Md5Digest of(std::span<const uint8_t> bytes);

private:
    void transform(const uint8_t* block);

    uint32_t state_[4];
    uint64_t length_; // bytes fed
    uint8_t buffer_[64];
};

} // namespace kax
