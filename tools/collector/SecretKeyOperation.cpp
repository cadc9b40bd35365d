// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/SecretKeyOperation.h"

#include "pgp/Wipe.h"
#include "tools/hiscore/SecretInteger.h"

namespace kax {

namespace {

// The arithmetic at its full width for the length of a scope, whatever the caller had set.
class FullPrecision {
public:
    FullPrecision() : saved_(mpPrecision()) { mpSetPrecision(MpNumberUnits); }
    ~FullPrecision() { mpSetPrecision(saved_); }
    FullPrecision(const FullPrecision&) = delete;
    FullPrecision& operator=(const FullPrecision&) = delete;

private:
    int16_t saved_;
};

bool fits(const std::vector<uint8_t>& number) {
    return !number.empty() && number.size() <= MpNumberBytes;
}

// A number with everything cleared when the scope ends.
struct Secret {
    MpNumber value{};
    ~Secret() { wipe(value.data(), sizeof value); }
};

} // namespace

std::optional<SecretKeyOperation> SecretKeyOperation::of(const CollectorKey& key) {
    for (const std::vector<uint8_t>* number : {&key.n, &key.e, &key.d, &key.p, &key.q, &key.u})
        if (!fits(*number)) return std::nullopt;
    FullPrecision precision;
    SecretKeyOperation operation;
    operation.n_ = numberFromBigEndian(key.n);
    operation.e_ = numberFromBigEndian(key.e);
    operation.p_ = numberFromBigEndian(key.p);
    operation.q_ = numberFromBigEndian(key.q);
    operation.u_ = numberFromBigEndian(key.u);
    operation.blockLength_ = (size_t(mpBitLength(operation.n_)) + 7) / 8;
    Secret d, p1, q1, one;
    d.value = numberFromBigEndian(key.d);
    mpSetSmall(one.value, 1);
    p1.value = operation.p_;
    q1.value = operation.q_;
    if (mpSubtract(p1.value, one.value) || mpSubtract(q1.value, one.value)) return std::nullopt;
    if (!mpModulo(operation.dp_, d.value, p1.value) || !mpModulo(operation.dq_, d.value, q1.value))
        return std::nullopt;
    // u must be a residue mod q for the joining product; the constant-time exponentiation needs odd
    // moduli and exponents above zero.
    if (mpCompare(operation.u_, operation.q_) >= 0) return std::nullopt;
    if (mpIsZero(operation.dp_) || mpIsZero(operation.dq_) || (operation.p_[0] & 1) == 0 ||
        (operation.q_[0] & 1) == 0)
        return std::nullopt;

    // A round trip of a number that uses the whole width of the modulus.
    Secret test, c, back;
    mpSetSmall(test.value, 3);
    for (int i = 1; i < mpSignificance(operation.n_) - 1; ++i) test.value[size_t(i)] = MpUnit(0x5A5A + i);
    if (modExp(c.value, test.value, operation.e_, operation.n_) != ModExpStatusOk) return std::nullopt;
    if (!operation.raise(back.value, c.value) || mpCompare(back.value, test.value) != 0) return std::nullopt;
    return operation;
}

SecretKeyOperation::~SecretKeyOperation() {
    for (MpNumber* number : {&p_, &q_, &dp_, &dq_, &u_}) wipe(number->data(), sizeof *number);
}

// result = c^d mod n for c below n, checked by raising it to e again. The secret exponents are used
// only by GMP's constant-time exponentiation, so the time taken does not tell their bits.
bool SecretKeyOperation::raise(MpNumber& result, const MpNumber& c) const {
    SecretInteger cc, p, q, dp, dq, u, n, e, m1, m2, h, check;
    for (auto [to, from] : {std::pair{&cc, &c},
                            {&p, &p_},
                            {&q, &q_},
                            {&dp, &dp_},
                            {&dq, &dq_},
                            {&u, &u_},
                            {&n, &n_},
                            {&e, &e_}}) {
        uint8_t bytes[MpNumberBytes];
        const size_t count = numberToBigEndian(*from, bytes);
        mpz_import(to->value, count, 1, 1, 1, 0, bytes);
        wipe(bytes, sizeof bytes);
    }
    mpz_mod(m1.value, cc.value, p.value);
    mpz_powm_sec(m1.value, m1.value, dp.value, p.value);
    mpz_mod(m2.value, cc.value, q.value);
    mpz_powm_sec(m2.value, m2.value, dq.value, q.value);
    // h = u (m2 - m1) mod q; m = m1 + h p is below p q = n.
    mpz_sub(h.value, m2.value, m1.value);
    mpz_mul(h.value, h.value, u.value);
    mpz_mod(h.value, h.value, q.value);
    mpz_mul(h.value, h.value, p.value);
    mpz_add(h.value, h.value, m1.value);
    mpz_powm(check.value, h.value, e.value, n.value);
    if (mpz_cmp(check.value, cc.value) != 0) return false;
    const std::vector<uint8_t> bytes = h.bytes();
    result = numberFromBigEndian(bytes);
    wipe(const_cast<uint8_t*>(bytes.data()), bytes.size());
    return true;
}

std::optional<std::vector<uint8_t>> SecretKeyOperation::decrypt(std::span<const uint8_t> cipher) const {
    if (cipher.size() > MpNumberBytes) return std::nullopt;
    FullPrecision precision;
    Secret c, m;
    c.value = numberFromBigEndian(cipher);
    if (mpCompare(c.value, n_) >= 0 || !raise(m.value, c.value)) return std::nullopt;
    std::vector<uint8_t> block(blockLength_, 0);
    uint8_t bytes[MpNumberBytes];
    const size_t count = numberToBigEndian(m.value, bytes);
    std::copy(bytes, bytes + count, block.end() - long(count));
    wipe(bytes, sizeof bytes);
    return block;
}

} // namespace kax
