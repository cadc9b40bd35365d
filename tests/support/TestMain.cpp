// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: a fixed, headless environment whatever the caller's is, so a
// test never touches the developer's settings, pictures or sound card.

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    const std::string tmp = KAX_TEST_TMP;
    std::filesystem::create_directories(tmp);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (tmp + "/config").c_str(), 1);
    setenv("XDG_PICTURES_DIR", (tmp + "/pictures").c_str(), 1);
    setenv("XDG_DATA_HOME", (tmp + "/data").c_str(), 1);
    setenv("HOME", (tmp + "/home").c_str(), 1);
    unsetenv("KAX_DISPLAY_DEPTHS");
    unsetenv("EMAIL");   // the sender of a highscore mail
    unsetenv("DISPLAY"); // no message box or window may block a test on a developer's desktop
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("GDK_SCALE"); // a window opens at the desktop's scale
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
