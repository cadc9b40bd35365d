// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunOutput.h"

#include <cstdio>

namespace kax {

void RunOutput::switching(const SceneRequest& request, SceneState) {
    if (!request.gameScore) return;
    std::printf("score %d\n", int(*request.gameScore));
    std::fflush(stdout);
}

} // namespace kax
