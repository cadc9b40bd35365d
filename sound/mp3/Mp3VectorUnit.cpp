// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/mp3/Mp3VectorUnit.h"

#include "platform/system/CpuFeatures.h"

#include <cstdlib>
#include <cstring>

namespace kax {

namespace {

// Settles which vector build the decoder runs: the processor is probed from the widest unit down,
// an environment variable may lower the result, and the first call to mp3VectorUnit keeps it for
// the process.
Mp3VectorUnit widestSupported() {
    if (mp3VectorUnitSupported(Mp3VectorUnitAvx512)) return Mp3VectorUnitAvx512;
    if (mp3VectorUnitSupported(Mp3VectorUnitAvx)) return Mp3VectorUnitAvx;
    return Mp3VectorUnitSse2;
}

Mp3VectorUnit chooseUnit() {
    const Mp3VectorUnit widest = widestSupported();
    const char* request = std::getenv("KAX_MP3_VECTORS");
    if (request == nullptr) return widest;
    Mp3VectorUnit wanted = widest;
    // The names match exactly, in lower case; any other text leaves the widest unit. The enum
    // values rise with width, so the final comparison caps the request: "avx512" (2) on a
    // processor whose widest is AVX (1) yields AVX.
    if (std::strcmp(request, "sse2") == 0)
        wanted = Mp3VectorUnitSse2;
    else if (std::strcmp(request, "avx") == 0)
        wanted = Mp3VectorUnitAvx;
    else if (std::strcmp(request, "avx512") == 0)
        wanted = Mp3VectorUnitAvx512;
    // A unit the processor lacks is never chosen.
    return wanted < widest ? wanted : widest;
}

} // namespace

bool mp3VectorUnitSupported(Mp3VectorUnit unit) {
#if defined(__x86_64__)
    switch (unit) {
    case Mp3VectorUnitSse2:
        return true;
    case Mp3VectorUnitAvx:
        return cpuHas(CpuFeature::Avx);
    case Mp3VectorUnitAvx512:
        return cpuHas(CpuFeature::Avx512f);
    }
    return false;
#else
    return unit == Mp3VectorUnitSse2;
#endif
}

Mp3VectorUnit mp3VectorUnit() {
    static const Mp3VectorUnit unit = chooseUnit();
    return unit;
}

} // namespace kax
