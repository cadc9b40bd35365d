// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor's vector units beyond what the build may take for granted, tested once per
// process. Loops built for a unit run only where this says it is there.

namespace kax {

enum class CpuFeature { Sse2, Avx, Avx2, Avx512f };

// False on processors other than x86-64 (the baseline arm64 build has NEON and needs no test).
bool cpuHas(CpuFeature feature);

} // namespace kax
