// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scenes may change of the run around them: the window's mode (through the frame loop,
// as Alt+Enter does), and watching a table row's recorded run.

#include "scene/Services.h"

namespace kax {

class FrameLoop;

class RunControl final : public RunControls {
public:
    explicit RunControl(FrameLoop& loop) : loop_(loop) {}

    bool fullScreen() const override;
    void setFullScreen(bool on) override;
    bool hasRun(int32_t row) const override;
    void watchRun(int32_t row) override;

private:
    FrameLoop& loop_;
};

} // namespace kax
