// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt tests share one QApplication (offscreen, as the test main sets it) for the whole test
// program: made when the tests start, ended before the program ends.

#include "dialogs/ui/UiSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace kax {

class QtSessionEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { session_ = std::make_unique<QtSession>(); }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<QtSession> session_;
};

inline ::testing::Environment* const qtSessionEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtSessionEnvironment);

} // namespace kax
