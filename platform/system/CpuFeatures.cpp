// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/CpuFeatures.h"

namespace kax {

namespace {

#if defined(__x86_64__)
struct Features {
    bool sse2, avx, avx2, avx512f;
};

Features testFeatures() {
    __builtin_cpu_init(); // a test may run before the constructors that would do it
    return {__builtin_cpu_supports("sse2") != 0, __builtin_cpu_supports("avx") != 0,
            __builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("avx512f") != 0};
}
#endif

} // namespace

bool cpuHas(CpuFeature feature) {
#if defined(__x86_64__)
    static const Features has = testFeatures();
    switch (feature) {
    case CpuFeature::Sse2:
        return has.sse2;
    case CpuFeature::Avx:
        return has.avx;
    case CpuFeature::Avx2:
        return has.avx2;
    case CpuFeature::Avx512f:
        return has.avx512f;
    }
#endif
    (void)feature;
    return false;
}

} // namespace kax
