// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder below the build's test area, removed with everything in it at the end of a test.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kax {

class TempDir {
public:
    TempDir() {
        std::filesystem::create_directories(KAX_TEST_TMP);
        std::string pattern = std::string(KAX_TEST_TMP) + "/t-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace kax
