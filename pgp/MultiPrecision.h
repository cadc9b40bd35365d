// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-capacity unsigned multi-precision arithmetic for the RSA step of the highscore message:
// numbers of 80 16-bit units, least significant unit first, and a process-wide working precision
// (a count of units) that every operation acts on. Nothing here allocates.
//
// The precision and the modulus staging of modExp are process-wide and unguarded: use them from
// one thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kax {

using MpUnit = uint16_t;
constexpr int MpNumberUnits = 80;
constexpr size_t MpNumberBytes = 2 * MpNumberUnits;
using MpNumber = std::array<MpUnit, MpNumberUnits>;

// The stored form of a number: 160 value bytes little-endian, then the bit length and the byte
// length as unsigned 32-bit little-endian values.
constexpr size_t NumberRecordSize = MpNumberBytes + 8;

enum ModExpStatus : int {
    ModExpStatusOk = 0,
    ModExpStatusZeroToZero = -1,
    ModExpStatusZeroModulus = -2,
    ModExpStatusBaseTooLarge = -3,
    ModExpStatusExponentTooLarge = -4,
};

// The working precision in units, 1 to 80.
int16_t mpPrecision();
void mpSetPrecision(int16_t units);

void mpSetSmall(MpNumber& number, MpUnit value);
// -1, 0 or 1.
int mpCompare(const MpNumber& a, const MpNumber& b);
bool mpIsZero(const MpNumber& number);
// Number of units up to the highest nonzero one; 0 for zero.
int mpSignificance(const MpNumber& number);
// Position of the highest set bit plus one; 0 for zero.
int mpBitLength(const MpNumber& number);
// a -= b with borrow in; returns the borrow out.
bool mpSubtract(MpNumber& a, const MpNumber& b, bool borrow = false);
// a += b; returns the carry out.
bool mpAdd(MpNumber& a, const MpNumber& b);

// result = base ^ exponent mod modulus, all at the caller's precision, which it restores. The
// result is 1 whenever the status is not ModExpStatusOk (and for a zero exponent).
ModExpStatus modExp(MpNumber& result, const MpNumber& base, const MpNumber& exponent,
                    const MpNumber& modulus);

// result = a mod modulus, at the caller's precision; false (and result 0) for a zero modulus.
bool mpModulo(MpNumber& result, const MpNumber& a, const MpNumber& modulus);
// result = a * b mod modulus, at the caller's precision, for a and b below a nonzero modulus;
// false (and result 0) otherwise.
bool mpModMultiply(MpNumber& result, const MpNumber& a, const MpNumber& b, const MpNumber& modulus);

// Conversions at full capacity. The big-endian forms are what the PGP packets carry.
MpNumber numberFromRecord(std::span<const uint8_t, NumberRecordSize> record);
void numberToRecord(const MpNumber& number, std::span<uint8_t, NumberRecordSize> record);
// A big-endian byte string of at most 160 bytes; longer input is cut to its low 160 bytes.
MpNumber numberFromBigEndian(std::span<const uint8_t> bytes);
// The (bit length + 7) / 8 bytes of the number, most significant first, written to out (which
// has room for 160 bytes); returns the count.
size_t numberToBigEndian(const MpNumber& number, uint8_t* out);

} // namespace kax
