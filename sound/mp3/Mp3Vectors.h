// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoder's vectors of two, four and eight doubles (the compiler's portable vector types), their
// loads and stores at any double's address, and the lane transpose. The routines built for each vector
// unit share these bodies; included by the decoder's sources only.

namespace kax {
namespace mp3vectors {

#define KAX_INLINE inline __attribute__((always_inline))

typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));
typedef double Oct __attribute__((vector_size(64)));

template <typename V>
constexpr int LanesOf = sizeof(V) / sizeof(double);

// The same vectors at any double's address, for loads and stores as single instructions (a memcpy
// may become a copy in halves through memory, which a whole-vector read then waits on).
typedef double PairAt __attribute__((vector_size(16), aligned(8), may_alias));
typedef double QuadAt __attribute__((vector_size(32), aligned(8), may_alias));
typedef double OctAt __attribute__((vector_size(64), aligned(8), may_alias));

template <typename V>
struct VectorAt;
template <>
struct VectorAt<Pair> {
    using Type = PairAt;
};
template <>
struct VectorAt<Quad> {
    using Type = QuadAt;
};
template <>
struct VectorAt<Oct> {
    using Type = OctAt;
};

// Vectors move by reference: a vector wider than the baseline's never crosses a call boundary.
template <typename V>
KAX_INLINE void loadVector(V& v, const double* p) {
    v = *reinterpret_cast<const typename VectorAt<V>::Type*>(p);
}

template <typename V>
KAX_INLINE void storeVector(double* p, const V& v) {
    *reinterpret_cast<typename VectorAt<V>::Type*>(p) = v;
}

// One step of a lane transpose: a and b become the even and odd blocks of Width lanes of the pair.
template <typename V, int Width>
KAX_INLINE void interleaveBlocks(V& a, V& b) {
    V low;
    V high;
    if constexpr (LanesOf<V> == 2) {
        low = __builtin_shufflevector(a, b, 0, 2);
        high = __builtin_shufflevector(a, b, 1, 3);
    } else if constexpr (LanesOf<V> == 4 && Width == 1) {
        low = __builtin_shufflevector(a, b, 0, 4, 2, 6);
        high = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    } else if constexpr (LanesOf<V> == 4) {
        low = __builtin_shufflevector(a, b, 0, 1, 4, 5);
        high = __builtin_shufflevector(a, b, 2, 3, 6, 7);
    } else if constexpr (Width == 1) {
        low = __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
        high = __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
    } else if constexpr (Width == 2) {
        low = __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
        high = __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
    } else {
        low = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
        high = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    }
    a = low;
    b = high;
}

// Transposes the square of Lanes vectors: afterwards v[j] holds lane j of every former vector.
template <typename V, int Width>
KAX_INLINE void transposeFrom(V* v) {
    if constexpr (Width < LanesOf<V>) {
        for (int i = 0; i < LanesOf<V>; ++i)
            if ((i & Width) == 0) interleaveBlocks<V, Width>(v[i], v[i + Width]);
        transposeFrom<V, 2 * Width>(v);
    }
}

} // namespace mp3vectors
} // namespace kax
