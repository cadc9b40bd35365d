// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run says on standard output, for the scripts and tests that play the game: "score N" as
// each game ends with its score.

#include "app/SceneDirector.h"

namespace kax {

class RunOutput final : public SceneWatcher {
public:
    void switching(const SceneRequest& request, SceneState from) override;
};

} // namespace kax
