// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Links open with the first handler that can be started, with the address as one argument.

#include "platform/system/OpenLink.h"

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace kax {
namespace {

// Checks which program openLink starts and what it hands over, with small scripts in place of real
// browsers. SetUp makes a temporary folder the whole PATH and clears BROWSER, so that of the
// handlers looked up by name only those planted with addHandler can be found. A started script
// leaves its arguments in a file, and argumentsOf waits for that file. TearDown puts both
// variables back, because the environment belongs to the whole process.
class OpenLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldPath = std::getenv("PATH");
        if (const char* b = std::getenv("BROWSER")) oldBrowser = b;
        setenv("PATH", dir.path().c_str(), 1);
        unsetenv("BROWSER");
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        if (oldBrowser.empty())
            unsetenv("BROWSER");
        else
            setenv("BROWSER", oldBrowser.c_str(), 1);
    }
    // A handler that writes its name and arguments to a file of its own.
    void addHandler(const std::string& name) {
        const std::string script = dir.path() + "/" + name;
        // Writes the argument count and then each argument, each followed by a bar, so one
        // argument x gives "1|x|". The stream is closed at the end of the statement, before the
        // script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << script << ".out'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // What the handler was given, once it has run.
    std::string argumentsOf(const std::string& name) {
        std::string text = "<not run>";
        eventually([&] {
            std::ifstream in(dir.path() + "/" + name + ".out");
            std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The shell creates the file before printf fills it, so an empty file means that the
            // handler is not done yet.
            if (written.empty()) return false;
            text = written;
            return true;
        });
        return text;
    }

    TempDir dir;
    std::string oldPath, oldBrowser;
};

TEST_F(OpenLinkTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
    addHandler("xdg-open");
    // A shell would split or expand the space, the semicolon, the substitution and the quotes; a
    // count of 1 with unchanged text shows that none did.
    const std::string target = "https://example.org/a b;$(touch x)'\"";
    EXPECT_TRUE(openLink(target));
    EXPECT_EQ(argumentsOf("xdg-open"), "1|" + target + "|");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/x"));
}

TEST_F(OpenLinkTest, FallsBackToTheBrowserVariableThenSensibleBrowser) {
    addHandler("my-browser");
    addHandler("sensible-browser");
    setenv("BROWSER", "my-browser", 1);
    // There is no xdg-open in the folder, and both other handlers are, so this call also shows
    // that BROWSER goes before sensible-browser.
    EXPECT_TRUE(openLink("mailto:someone@example.org"));
    EXPECT_EQ(argumentsOf("my-browser"), "1|mailto:someone@example.org|");
    unsetenv("BROWSER");
    EXPECT_TRUE(openLink("file:///manual.html"));
    EXPECT_EQ(argumentsOf("sensible-browser"), "1|file:///manual.html|");
}

TEST_F(OpenLinkTest, NoHandlerIsAFailure) {
    EXPECT_FALSE(openLink("https://example.org/"));
    EXPECT_FALSE(openLink(""));
}

} // namespace
} // namespace kax
