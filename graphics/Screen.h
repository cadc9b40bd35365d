// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of the game screen, whatever the window's.

#include <cstdint>

namespace kax {

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;

} // namespace kax
