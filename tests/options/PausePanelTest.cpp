// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pause panel's choice by keys, gamepad and pointer.

#include "options/PausePanel.h"

#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(PausePanel, KeysPadAndPointerChooseAndTake) {
    PausePanel panel;
    panel.open();
    EXPECT_EQ(panel.onKey(VkReturn), PauseResume);
    EXPECT_EQ(panel.onKey(VkDown), PauseNone);
    EXPECT_EQ(panel.onKey(VkSpace), PauseOptions);
    EXPECT_EQ(panel.onKey(VkUp), PauseNone);
    EXPECT_EQ(panel.onKey(VkUp), PauseNone); // round to the last
    EXPECT_EQ(panel.onPadButton(PadButtonA), PauseToHub);
    EXPECT_EQ(panel.onPadButton(PadButtonDown), PauseNone);
    EXPECT_EQ(panel.chosen(), PauseResume);
    EXPECT_EQ(panel.onPadButton(PadButtonB), PauseResume); // B resumes whatever is chosen

    const int32_t x = PausePanel::ButtonLeft + 10;
    panel.onPointer(x, PausePanel::buttonTop(PauseOptions) + 5);
    EXPECT_EQ(panel.chosen(), PauseOptions);
    EXPECT_EQ(panel.onClick(x, PausePanel::buttonTop(PauseToHub)), PauseToHub);
    EXPECT_EQ(panel.onClick(x, PausePanel::buttonTop(PauseToHub) - 2), PauseNone); // between buttons
    EXPECT_EQ(panel.onClick(PausePanel::ButtonLeft - 1, PausePanel::buttonTop(PauseResume)), PauseNone);
}

} // namespace
} // namespace kax
