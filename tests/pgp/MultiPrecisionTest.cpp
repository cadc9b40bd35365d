// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// modExp against GMP and against reference values, its status codes, and the moduli whose leading
// bits stress the quotient-digit estimate.

#include "pgp/MultiPrecision.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kax {
namespace {

// Checks the arithmetic on fixed-size arrays of 16-bit units, lowest unit first, against literal
// values and against GMP. Numbers cross between the two libraries as hexadecimal text, so the
// conversions here have to produce exactly the form GMP prints. The working precision is state
// shared by the whole library: the fixture sets it to the full width before each of its tests, and
// several tests check that a call hands it back as it was. Random operands come from generators
// with fixed seeds, so a failure repeats.
MpNumber fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // Digits are read in pairs, so an odd count needs a zero in front: "10001" becomes "010001"
    // and gives the bytes 01 00 01.
    std::string even = hex.size() % 2 ? "0" + hex : hex;
    for (size_t i = 0; i < even.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(even.substr(i, 2), nullptr, 16)));
    return numberFromBigEndian(bytes);
}

std::string toHex(const MpNumber& number) {
    uint8_t bytes[MpNumberBytes];
    size_t count = numberToBigEndian(number, bytes);
    std::string out;
    char two[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    // Each byte prints as two digits, so a small leading byte leaves one zero to cut: 5 prints as
    // "05" and becomes "5". Zero yields no bytes and has to become "0", because GMP prints it so
    // and results are compared as strings.
    return out.empty() ? "0" : out.substr(out[0] == '0' ? 1 : 0);
}

// The independent computation.
std::string gmpPowMod(const MpNumber& base, const MpNumber& exponent, const MpNumber& modulus) {
    mpz_t b, e, m, r;
    mpz_inits(b, e, m, r, nullptr);
    mpz_set_str(b, toHex(base).c_str(), 16);
    mpz_set_str(e, toHex(exponent).c_str(), 16);
    mpz_set_str(m, toHex(modulus).c_str(), 16);
    mpz_powm(r, b, e, m);
    // With a null buffer GMP allocates the text itself, so it is copied and then freed here.
    char* text = mpz_get_str(nullptr, 16, r);
    std::string out = text;
    free(text);
    mpz_clears(b, e, m, r, nullptr);
    return out;
}

// Draws numbers of the limit's bit length until one is below it. The limit is at least half of
// that range, so a draw succeeds at least about every second time. The limit must not be zero,
// since nothing is below zero and the loop would not end.
MpNumber randomBelow(std::mt19937& random, const MpNumber& limit) {
    int bits = mpBitLength(limit);
    for (;;) {
        MpNumber n{};
        for (int i = 0; i < (bits + 15) / 16; ++i) n[i] = MpUnit(random());
        // Cuts the top unit to the limit's length: for 149 bits ten units are drawn, and the tenth
        // keeps 149 % 16 = 5 bits, mask 0x1F. A multiple of 16 needs no cut.
        if (bits % 16) n[(bits - 1) / 16] &= MpUnit((1u << (bits % 16)) - 1);
        if (mpCompare(n, limit) < 0) return n;
    }
}

class ModExp : public ::testing::Test {
protected:
    // The precision outlives a test, and one below leaves it at 8 units, so it has to be set again
    // each time.
    void SetUp() override { mpSetPrecision(MpNumberUnits); }
};

TEST_F(ModExp, StatusCodesLeaveTheResultAtOne) {
    const MpNumber zero{};
    MpNumber one{};
    one[0] = 1;
    const MpNumber n = fromHex("f123456789abcdef");
    const MpNumber small = fromHex("1234");
    struct Case {
        const char* what;
        MpNumber base, exponent, modulus;
        ModExpStatus status;
    };
    // Base and exponent must be strictly below the modulus, so equality is already an error. With
    // a zero modulus the base is also not below it, yet the zero modulus must be the status
    // reported.
    const Case cases[] = {
        {"zero exponent", small, zero, n, ModExpStatusOk},
        {"zero to the zero", zero, zero, n, ModExpStatusZeroToZero},
        {"zero modulus", small, small, zero, ModExpStatusZeroModulus},
        {"base equal to the modulus", n, small, n, ModExpStatusBaseTooLarge},
        {"exponent equal to the modulus", small, n, n, ModExpStatusExponentTooLarge},
    };
    for (const Case& c : cases) {
        MpNumber result;
        // The filler proves that the one is written by the call, in the units above the lowest as
        // well.
        result.fill(0xAAAA);
        EXPECT_EQ(modExp(result, c.base, c.exponent, c.modulus), c.status) << c.what;
        EXPECT_EQ(result, one) << c.what;
        EXPECT_EQ(mpPrecision(), MpNumberUnits) << c.what;
    }
}

TEST_F(ModExp, ExponentOneGivesTheBaseBack) {
    const MpNumber n = fromHex("a170b33839263059f28c105d1fb17c2390c192cfd3ac94af0f21ddb66cad4a26");
    const MpNumber base = fromHex("18f135d5f557203301850c5a38fd547923a736994e3bf911a61dbe22e44158");
    MpNumber result;
    EXPECT_EQ(modExp(result, base, fromHex("1"), n), ModExpStatusOk);
    // Compares the whole array, and result started uninitialised, so the units above the base must
    // have been cleared too.
    EXPECT_EQ(result, base);
}

// The expected values are literals, so this test does not depend on GMP. The first exponent is
// about as long as the modulus, whereas the comparison with GMP below cuts exponents to at most 8
// units.
TEST_F(ModExp, ReferenceValuesAt1024Bits) {
    const MpNumber n = fromHex("a170b33839263059f28c105d1fb17c2390c192cfd3ac94af0f21ddb66cad4a268d116ece1738f"
                               "7d93d9c172411e20b8f6b0d549b6f"
                               "03675a1600a35a099950d836f675cc81e74ef5e8e25d940ed904759531985d5d9dc9f81818e81"
                               "1892f902bd23f0824128b2f330c5c7f"
                               "d0a6a3a4506513270e269e0d37f2a74de452e6b439");
    const MpNumber base = fromHex("18f135d5f557203301850c5a38fd547923a736994e3bf911a61dbe22e44158bae97ba94d0e"
                                  "da82f8f6d05584ef8aa38922766581e27a"
                                  "1c08a6a63ec24ede6a46b4cb2424a23d5962217beaddbc496cb8e81973e0becd7b03898d19"
                                  "0f9ebdacc0cb1e29c658cda1495e60af59"
                                  "3bd04cf0fd630f1f29d0da9953f48f1a09f76b5");
    const MpNumber exponent = fromHex("2bf702e6e00902c77ebff206867347214cdd2055930d6eaf14f4733f3e7d1bfbc7a2ea"
                                      "20b2f14c942e05319acb5c74273f98e2774cbd"
                                      "87ad5c90a9587403e430ec66a78795e761d17731af10506bf2efc6f877186d76b07e88"
                                      "1ed162ae2eb1547f15052434b9b5df9e7769b1"
                                      "0f4205b4907a70c31012f037b64ce4228c38fb29");
    MpNumber result;
    EXPECT_EQ(modExp(result, base, exponent, n), ModExpStatusOk);
    EXPECT_EQ(toHex(result), "c56995c87c63c8bc01114c31bcac57ba25af095f804908052a373aa699b21e1d72ca000143a3517"
                             "85155a7a888e4d9b3bb11eea1f5"
                             "ce947a32aca93e285a6b61dee6e092b2fbec9c2264f01608aa5bec94fac14bce8a1427504828dab"
                             "573c2e858f093d6a910b656d4f9"
                             "de9734ddec80b79384e1bfa49aaef1aa5c6151b304f");
    // 0x10001 has 17 bits with only the first and last set, so nearly all the work is squaring.
    // The old result is still in place and must not influence the new one.
    EXPECT_EQ(modExp(result, base, fromHex("10001"), n), ModExpStatusOk);
    EXPECT_EQ(toHex(result), "5d19be7ccf156f53a141447efa5f82a1e178d3910ac1aa6857621a01a5df7dfe0f088505b659f54"
                             "b1df5e9001ced98c75c6f6fae59"
                             "2aa99fb959315ee356e076d0a56d1b2e494a022eaed6a2b83cc4a002aeaa8ec69fd09d439802bed"
                             "d46d823a1ccbeb2ad647f31129e"
                             "9701e2b71d075acd21c774d6e87c272abd2d35618783");
}

// Moduli of every length, including leading parts of exactly 2^31 (the halved reciprocal), all
// ones, and a one followed by zeros, where an estimate that is one off shows at once.
TEST_F(ModExp, AgreesWithGmpOnAwkwardModuli) {
    std::mt19937 random(1234);
    std::vector<MpNumber> moduli;
    for (int units : {1, 2, 3, 4, 7, 11, 16, 24, 32, 47, 63, 64, 65, 79, 80}) {
        MpNumber top{}, allOnes{}, mixed{};
        top[units - 1] = 0x8000; // 2^(16 units - 1): leading bits 2^31 exactly
        for (int i = 0; i < units; ++i) allOnes[i] = 0xFFFF;
        mixed = allOnes;
        // Three units give 0001 0000 FFFF, whose 32 leading bits are 0x80007FFF: a one, sixteen
        // zeros and fifteen ones gathered from three different units.
        mixed[units - 1] = 0x0001; // the 32 leading bits start in the lowest bit of a unit
        if (units >= 2) mixed[units - 2] = 0x0000;
        MpNumber halfPlus = top;
        halfPlus[0] |= 1; // odd, still 2^31 in its leading bits
        for (const MpNumber& m : {top, allOnes, mixed, halfPlus}) moduli.push_back(m);
        MpNumber any{};
        for (int i = 0; i < units; ++i) any[i] = MpUnit(random());
        // Keeps the top unit from being zero, so the modulus really has the stated number of
        // units.
        any[units - 1] |= 1;
        moduli.push_back(any);
    }
    for (const MpNumber& modulus : moduli) {
        // The mixed pattern of a single unit is 1, and below that there is no exponent other than
        // zero.
        if (mpCompare(modulus, fromHex("2")) < 0) continue;
        for (int round = 0; round < 3; ++round) {
            MpNumber base = randomBelow(random, modulus);
            MpNumber exponent = randomBelow(random, modulus);
            // Short exponents keep the run quick; the products and reductions are as varied.
            std::fill(exponent.begin() + (round == 0 ? 8 : 2), exponent.end(), 0);
            // Cutting off the upper units can leave zero. That has fixed answers of its own, and
            // with a zero base an error status, which the status test covers.
            if (mpIsZero(exponent)) continue;
            MpNumber result;
            ASSERT_EQ(modExp(result, base, exponent, modulus), ModExpStatusOk);
            ASSERT_EQ(toHex(result), gmpPowMod(base, exponent, modulus))
                << "modulus " << toHex(modulus) << "\nbase " << toHex(base) << "\nexponent "
                << toHex(exponent);
        }
    }
}

TEST_F(ModExp, WorksAtANarrowCallerPrecisionAndRestoresIt) {
    // Eight units are 128 bits, exactly the length of the modulus below, so the caller's precision
    // leaves no spare unit above it.
    mpSetPrecision(8);
    const MpNumber n = fromHex("c0000000000000000000000000000001");
    const MpNumber base = fromHex("123456789abcdef0123456789abcdef");
    const MpNumber exponent = fromHex("10001");
    MpNumber result{}; // the units above the caller's precision are never touched
    EXPECT_EQ(modExp(result, base, exponent, n), ModExpStatusOk);
    EXPECT_EQ(mpPrecision(), 8);
    EXPECT_EQ(toHex(result), gmpPowMod(base, exponent, n));
}

// Gives a * b mod the modulus, or a mod the modulus when multiply is false and b does not count.
// GMP forms the full product before reducing it.
std::string gmpOf(const MpNumber& a, const MpNumber& b, const MpNumber& modulus, bool multiply) {
    mpz_t x, y, m;
    mpz_inits(x, y, m, nullptr);
    mpz_set_str(x, toHex(a).c_str(), 16);
    mpz_set_str(y, toHex(b).c_str(), 16);
    mpz_set_str(m, toHex(modulus).c_str(), 16);
    if (multiply) mpz_mul(x, x, y);
    mpz_mod(x, x, m);
    char* text = mpz_get_str(nullptr, 16, x);
    std::string out = text;
    free(text);
    mpz_clears(x, y, m, nullptr);
    return out;
}

// The reduction of any number and the modular product, which the secret-key operation adds to
// modExp, on the same awkward moduli; the result's units above the modulus come back cleared.
TEST_F(ModExp, ReductionAndProductAgreeWithGmp) {
    std::mt19937 random(99);
    MpNumber all{};
    all.fill(0xFFFF);
    for (int units : {1, 2, 3, 5, 32, 40, 41, 64, 80}) {
        MpNumber top{}, any{};
        top[units - 1] = 0x8000;
        for (int i = 0; i < units; ++i) any[i] = MpUnit(random());
        any[units - 1] |= 0x0100;
        for (const MpNumber& modulus : {top, any}) {
            for (int round = 0; round < 4; ++round) {
                // The first round reduces 2^1280 - 1, the largest number the array holds; the
                // others draw below it, so the dividend is usually far longer than a short
                // modulus.
                MpNumber a = round == 0 ? all : randomBelow(random, all);
                MpNumber result;
                // Units left unwritten above the modulus would keep the filler and show up in the
                // hexadecimal text.
                result.fill(0xAAAA);
                ASSERT_TRUE(mpModulo(result, a, modulus));
                ASSERT_EQ(toHex(result), gmpOf(a, a, modulus, false)) << "modulus " << toHex(modulus);
                // Both factors have to be below the modulus, or the product is refused, as the
                // check after the loops shows.
                const MpNumber x = randomBelow(random, modulus), y = randomBelow(random, modulus);
                result.fill(0xAAAA);
                ASSERT_TRUE(mpModMultiply(result, x, y, modulus));
                ASSERT_EQ(toHex(result), gmpOf(x, y, modulus, true)) << "modulus " << toHex(modulus);
                EXPECT_EQ(mpPrecision(), MpNumberUnits);
            }
        }
    }
    const MpNumber zero{}, n = fromHex("f00d");
    MpNumber result;
    EXPECT_FALSE(mpModulo(result, n, zero));
    EXPECT_FALSE(mpModMultiply(result, n, fromHex("1"), n)); // a factor not below the modulus
    // A refused product leaves zero, unlike modExp, which leaves one on failure.
    EXPECT_TRUE(mpIsZero(result));
    MpNumber sum = all;
    // Adding one to all ones wraps to zero, and the carry out of the top unit is reported by the
    // return value.
    EXPECT_TRUE(mpAdd(sum, fromHex("1")));
    EXPECT_TRUE(mpIsZero(sum));
}

TEST(NumberRecord, RoundTripsWithItsLengths) {
    // This test does not use the fixture, so it has to set the precision itself.
    mpSetPrecision(MpNumberUnits);
    const MpNumber n = fromHex("1d0000000000000000000000000000000000ff");
    uint8_t record[NumberRecordSize];
    numberToRecord(n, record);
    EXPECT_EQ(record[0], 0xFF);
    EXPECT_EQ(record[18], 0x1D);
    // The number takes 19 bytes, stored lowest first, so 1D lands at index 18. Its top byte has 5
    // significant bits, which makes 18 * 8 + 5 = 149. The bit count follows the number's
    // full-width field, and the byte count comes four bytes later.
    EXPECT_EQ(record[MpNumberBytes], 149);    // bits
    EXPECT_EQ(record[MpNumberBytes + 4], 19); // bytes
    EXPECT_EQ(numberFromRecord(record), n);
}

} // namespace
} // namespace kax
