// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/SecretKeyOperation.h"

#include "pgp/Wipe.h"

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
    // u must be a residue mod q for the joining product.
    if (mpCompare(operation.u_, operation.q_) >= 0) return std::nullopt;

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

// result = c^d mod n for c below n, checked by raising it to e again.
bool SecretKeyOperation::raise(MpNumber& result, const MpNumber& c) const {
    Secret cp, cq, m1, m2, m1q, h, hp, check;
    if (!mpModulo(cp.value, c, p_) || !mpModulo(cq.value, c, q_)) return false;
    if (modExp(m1.value, cp.value, dp_, p_) != ModExpStatusOk) return false;
    if (modExp(m2.value, cq.value, dq_, q_) != ModExpStatusOk) return false;
    // h = u (m2 - m1) mod q, kept non-negative; m = m1 + h p is below p q = n.
    if (!mpModulo(m1q.value, m1.value, q_)) return false;
    h.value = m2.value;
    if (mpSubtract(h.value, m1q.value)) mpAdd(h.value, q_);
    if (!mpModMultiply(h.value, h.value, u_, q_)) return false;
    if (!mpModMultiply(hp.value, h.value, p_, n_)) return false;
    result = m1.value;
    mpAdd(result, hp.value);
    if (modExp(check.value, result, e_, n_) != ModExpStatusOk) return false;
    return mpCompare(check.value, c) == 0;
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
