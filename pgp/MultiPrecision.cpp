// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/MultiPrecision.h"

#include "pgp/Wipe.h"
#include "storage/Bytes.h"

#include <bit>
#include <cstring>

namespace kax {

namespace {

constexpr int MpProductUnits = 2 * MpNumberUnits + 2;
using MpProduct = std::array<MpUnit, MpProductUnits>;

int16_t workingPrecision = MpNumberUnits;

// The modulus of the running modExp, with the scaled reciprocal of its leading 32 bits: the
// reduction estimates a whole quotient digit from it instead of dividing.
struct ModulusStage {
    MpNumber modulus;
    int bits;
    int units;
    uint32_t reciprocal;
    int shift;
};

ModulusStage stage;
MpNumber temporary;

int significance(const MpUnit* units, int count) {
    while (count > 0 && units[count - 1] == 0) --count;
    return count;
}

void stageModulus(const MpNumber& modulus) {
    stage.modulus = modulus;
    stage.bits = mpBitLength(modulus);
    stage.units = (stage.bits + 15) / 16;

    // The three most significant units, aligned so the top one is unit 2.
    uint64_t top = 0;
    for (int i = 0; i < 3; ++i) {
        int index = stage.units - 1 - i;
        top = top << 16 | (index >= 0 ? modulus[index] : 0);
    }
    int topBits = 64 - std::countl_zero(top);
    int shift = topBits - 32;
    uint64_t leading = top >> shift; // 2^31 <= leading < 2^32
    uint64_t reciprocal = (uint64_t(1) << 63) / leading + 1;
    if (reciprocal >> 32) {
        // Only a leading part of exactly 2^31 gets here: 2^32 + 1 is halved to 2^31.
        reciprocal >>= 1;
        --shift;
    }
    stage.reciprocal = uint32_t(reciprocal);
    stage.shift = shift;
}

// Subtracts q * modulus from the units at offset (modulus length + 1 of them); returns whether
// the remainder went below zero.
bool subtractMultiple(MpUnit* remainder, MpUnit q) {
    const int k = stage.units;
    uint32_t carry = 0;
    uint32_t borrow = 0;
    for (int i = 0; i <= k; ++i) {
        uint32_t product = (i < k ? uint32_t(q) * stage.modulus[i] : 0) + carry;
        carry = product >> 16;
        int64_t difference = int64_t(remainder[i]) - (product & 0xFFFF) - borrow;
        remainder[i] = MpUnit(difference);
        borrow = difference < 0;
    }
    return borrow != 0;
}

// Adds the modulus back at the same place; returns the carry out of the top unit.
bool addModulus(MpUnit* remainder) {
    const int k = stage.units;
    uint32_t carry = 0;
    for (int i = 0; i <= k; ++i) {
        uint32_t sum = uint32_t(remainder[i]) + (i < k ? stage.modulus[i] : 0) + carry;
        remainder[i] = MpUnit(sum);
        carry = sum >> 16;
    }
    return carry != 0;
}

// The quotient digit of the remainder at unit j, never below the true digit and at most one above.
MpUnit estimateDigit(const MpUnit* remainder, int j) {
    uint64_t top = 0;
    for (int i = 0; i < 3; ++i) top = top << 16 | (j - i >= 0 ? remainder[j - i] : 0);
    // (top + 1) * R / 2^(47 + s) bounds the digit from above, since the true remainder is below
    // (top + 1) units and R is above 2^63 / leading.
    unsigned __int128 scaled = (unsigned __int128)(top + 1) * stage.reciprocal;
    unsigned __int128 q = scaled >> (47 + stage.shift);
    return q > 0xFFFF ? MpUnit(0xFFFF) : MpUnit(q);
}

// Reduces the first count units of product (with room for one unit above them) modulo the staged
// modulus, from the top: afterwards its low units hold the residue and the rest are zero.
void reduce(MpProduct& product, int count) {
    const int k = stage.units;
    int sig = significance(product.data(), count);
    if (sig < k) return;
    for (int j = sig; j >= k; --j) {
        MpUnit* window = product.data() + (j - k);
        MpUnit q = estimateDigit(product.data(), j);
        if (q != 0 && subtractMultiple(window, q)) {
            while (!addModulus(window)) {
            }
        }
    }
}

// result = a * b mod the staged modulus, at the working precision (the modulus's length).
void modMultiply(MpNumber& result, const MpNumber& a, const MpNumber& b) {
    const int p = workingPrecision;
    MpProduct product{};
    for (int i = 0; i < p; ++i) {
        uint32_t carry = 0;
        for (int u = 0; u < p; ++u) {
            uint32_t sum = uint32_t(a[u]) * b[i] + product[i + u] + carry;
            product[i + u] = MpUnit(sum);
            carry = sum >> 16;
        }
        product[i + p] = MpUnit(carry);
    }
    reduce(product, 2 * p);
    std::memcpy(result.data(), product.data(), sizeof(MpUnit) * p);
    wipe(product.data(), sizeof product);
}

// Runs work with the modulus staged and the precision narrowed to its length, then clears the
// staging and widens the result's units again to the caller's precision with zeros.
template <typename Work>
void withStagedModulus(MpNumber& result, const MpNumber& modulus, Work work) {
    const int16_t callerPrecision = workingPrecision;
    stageModulus(modulus);
    workingPrecision = int16_t(stage.units);
    work();
    for (int i = stage.units; i < callerPrecision; ++i) result[size_t(i)] = 0;
    wipe(&stage, sizeof stage);
    workingPrecision = callerPrecision;
}

} // namespace

int16_t mpPrecision() {
    return workingPrecision;
}

void mpSetPrecision(int16_t units) {
    workingPrecision = units < 1 ? 1 : units > MpNumberUnits ? MpNumberUnits : units;
}

void mpSetSmall(MpNumber& number, MpUnit value) {
    std::memset(number.data(), 0, sizeof(MpUnit) * workingPrecision);
    number[0] = value;
}

int mpCompare(const MpNumber& a, const MpNumber& b) {
    for (int i = workingPrecision - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool mpIsZero(const MpNumber& number) {
    return mpSignificance(number) == 0;
}

int mpSignificance(const MpNumber& number) {
    return significance(number.data(), workingPrecision);
}

int mpBitLength(const MpNumber& number) {
    int units = mpSignificance(number);
    if (units == 0) return 0;
    return 16 * (units - 1) + (16 - std::countl_zero(number[units - 1]));
}

bool mpSubtract(MpNumber& a, const MpNumber& b, bool borrow) {
    for (int i = 0; i < workingPrecision; ++i) {
        int32_t difference = int32_t(a[i]) - b[i] - (borrow ? 1 : 0);
        a[i] = MpUnit(difference);
        borrow = difference < 0;
    }
    return borrow;
}

bool mpAdd(MpNumber& a, const MpNumber& b) {
    uint32_t carry = 0;
    for (int i = 0; i < workingPrecision; ++i) {
        uint32_t sum = uint32_t(a[i]) + b[i] + carry;
        a[i] = MpUnit(sum);
        carry = sum >> 16;
    }
    return carry != 0;
}

ModExpStatus modExp(MpNumber& result, const MpNumber& base, const MpNumber& exponent,
                    const MpNumber& modulus) {
    temporary = base; // base may be the result itself
    mpSetSmall(result, 1);
    if (mpIsZero(exponent)) return mpIsZero(temporary) ? ModExpStatusZeroToZero : ModExpStatusOk;
    if (mpIsZero(modulus)) return ModExpStatusZeroModulus;
    if (mpCompare(temporary, modulus) >= 0) return ModExpStatusBaseTooLarge;
    if (mpCompare(exponent, modulus) >= 0) return ModExpStatusExponentTooLarge;

    const int16_t callerPrecision = workingPrecision;
    const int exponentBits = mpBitLength(exponent);
    workingPrecision = int16_t((mpBitLength(modulus) + 15) / 16);
    stageModulus(modulus);

    std::memcpy(result.data(), temporary.data(), sizeof(MpUnit) * workingPrecision);
    for (int bit = exponentBits - 2; bit >= 0; --bit) {
        modMultiply(result, result, result);
        if (exponent[bit / 16] >> (bit % 16) & 1) modMultiply(result, result, temporary);
    }

    wipe(temporary.data(), sizeof temporary);
    wipe(&stage, sizeof stage);
    workingPrecision = callerPrecision;
    return ModExpStatusOk;
}

bool mpModulo(MpNumber& result, const MpNumber& a, const MpNumber& modulus) {
    if (mpIsZero(modulus)) {
        mpSetSmall(result, 0);
        return false;
    }
    MpProduct units{};
    std::memcpy(units.data(), a.data(), sizeof(MpUnit) * workingPrecision);
    const int count = workingPrecision;
    withStagedModulus(result, modulus, [&] {
        reduce(units, count);
        std::memcpy(result.data(), units.data(), sizeof(MpUnit) * stage.units);
    });
    wipe(units.data(), sizeof units);
    return true;
}

bool mpModMultiply(MpNumber& result, const MpNumber& a, const MpNumber& b, const MpNumber& modulus) {
    if (mpIsZero(modulus) || mpCompare(a, modulus) >= 0 || mpCompare(b, modulus) >= 0) {
        mpSetSmall(result, 0);
        return false;
    }
    withStagedModulus(result, modulus, [&] { modMultiply(result, a, b); });
    return true;
}

MpNumber numberFromRecord(std::span<const uint8_t, NumberRecordSize> record) {
    MpNumber number;
    for (int i = 0; i < MpNumberUnits; ++i) number[i] = readLe16(record.data() + 2 * i);
    return number;
}

void numberToRecord(const MpNumber& number, std::span<uint8_t, NumberRecordSize> record) {
    for (int i = 0; i < MpNumberUnits; ++i) writeLe16(record.data() + 2 * i, number[i]);
    const int16_t callerPrecision = workingPrecision;
    workingPrecision = MpNumberUnits;
    uint32_t bits = uint32_t(mpBitLength(number));
    workingPrecision = callerPrecision;
    writeLe32(record.data() + MpNumberBytes, bits);
    writeLe32(record.data() + MpNumberBytes + 4, (bits + 7) / 8);
}

MpNumber numberFromBigEndian(std::span<const uint8_t> bytes) {
    MpNumber number{};
    size_t count = bytes.size() < MpNumberBytes ? bytes.size() : MpNumberBytes;
    for (size_t i = 0; i < count; ++i) {
        uint8_t byte = bytes[bytes.size() - 1 - i];
        number[i / 2] |= MpUnit(byte << (8 * (i % 2)));
    }
    return number;
}

size_t numberToBigEndian(const MpNumber& number, uint8_t* out) {
    const int16_t callerPrecision = workingPrecision;
    workingPrecision = MpNumberUnits;
    size_t count = (size_t(mpBitLength(number)) + 7) / 8;
    workingPrecision = callerPrecision;
    for (size_t i = 0; i < count; ++i) out[count - 1 - i] = uint8_t(number[i / 2] >> (8 * (i % 2)));
    return count;
}

} // namespace kax
