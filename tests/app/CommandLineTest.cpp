// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// Checks how a command line becomes launch settings, by calling two functions and comparing what
// they return. parseRunMode takes one string and gives a mode; parseLaunchOptions takes argc and
// argv and gives a value that carries the mode, the long options and, in usage, the reason for a
// refusal. A refused line still returns the fields that were read, so several cases check fields
// and reason together. The tests share no state and can run in any order.
TEST(CommandLine, ModeFromTheSwitch) {
    struct Case {
        const char* line;
        RunMode mode;
    } cases[] = {
        {"", RunModeGame},
        {"x", RunModeGame},
        {"/", RunModeGame},
        {"/x", RunModeGame},
        {" /s", RunModeGame},
        {"/s", RunModeConfig},
        {"-C", RunModeConfig},
        {"\\c", RunModeConfig},
        {"/settings", RunModeConfig},
        {"/h", RunModeSendHighscore},
        {"-H anything", RunModeSendHighscore},
        {"--window", RunModeGame},
        {"--help", RunModeGame},
        {"c/", RunModeGame},
    };
    for (const auto& c : cases) EXPECT_EQ(parseRunMode(c.line), c.mode) << '"' << c.line << '"';
}

TEST(CommandLine, LongOptions) {
    const char* window[] = {"kax", "--window"};
    LaunchOptions o = parseLaunchOptions(2, window);
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.mode, RunModeGame);

    const char* config[] = {"kax", "/c", "--window"};
    o = parseLaunchOptions(3, config);
    EXPECT_EQ(o.mode, RunModeConfig);

    const char* unknown[] = {"kax", "--fast", "--help"};
    // --fast comes first, yet help is set as well: an unknown option is noted and the rest of the
    // line is still read.
    o = parseLaunchOptions(3, unknown);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.usage.reason(), "unknown option --fast");

    const char* none[] = {"kax"};
    o = parseLaunchOptions(1, none);
    EXPECT_EQ(o.mode, RunModeGame);
    EXPECT_FALSE(o.windowed || o.help || o.version);

    // Another settings file, for every mode; its value is no switch either.
    const char* settings[] = {"kax", "--settings", "/h", "/c"};
    o = parseLaunchOptions(4, settings);
    EXPECT_EQ(o.settingsFile, "/h");
    EXPECT_EQ(o.mode, RunModeConfig);
    EXPECT_TRUE(o.usage) << o.usage.reason();
    // With argc 2 the value is absent, with 3 it is an empty string; both get the same refusal.
    for (int argc : {2, 3}) {
        const char* missing[] = {"kax", "--settings", ""};
        EXPECT_NE(parseLaunchOptions(argc, missing).usage.reason().find("--settings wants"),
                  std::string::npos);
    }
}

TEST(CommandLine, LanguageOption) {
    // The first pair spells out its type, and the braces after it take the same one.
    for (const auto& [code, language] : {std::pair{"de", LanguageGerman}, {"en", LanguageEnglish}}) {
        const char* chosen[] = {"kax", "--language", code, "/c"};
        const LaunchOptions o = parseLaunchOptions(4, chosen);
        EXPECT_EQ(o.language, language) << code;
        EXPECT_EQ(o.mode, RunModeConfig) << code;
        EXPECT_TRUE(o.usage) << o.usage.reason();
    }
    const char* none[] = {"kax"};
    // Without the option the language stays unset, which keeps "not chosen" apart from either
    // language.
    EXPECT_FALSE(parseLaunchOptions(1, none).language);
    // With argc 2 the array's last entry is out of sight and the option lacks its value; with 3
    // the parser sees a code it does not accept.
    for (int argc : {2, 3}) {
        const char* wrong[] = {"kax", "--language", "fr"};
        const LaunchOptions o = parseLaunchOptions(argc, wrong);
        EXPECT_FALSE(o.language);
        EXPECT_NE(o.usage.reason().find("--language wants"), std::string::npos) << o.usage.reason();
    }
}

TEST(CommandLine, DemoOptions) {
    struct Case {
        std::vector<const char*> args;
        DemoOptions demo;
        const char* error; // a part of it; empty: none
    };
    // A long option is not swallowed as a value: in --record --window the recording has no file
    // name. An accepted line without --every leaves that field unset instead of putting a number
    // there.
    const Case cases[] = {
        {{"--record", "a.dem"}, {"a.dem", "", false, "", std::nullopt}, ""},
        {{"--replay", "a.dem", "--timedemo"}, {"", "a.dem", true, "", std::nullopt}, ""},
        {{"--replay", "a.dem", "--frames-out", "out", "--every", "25"}, {"", "a.dem", false, "out", 25}, ""},
        {{"--record"}, {}, "--record wants a value"},
        {{"--record", "--window"}, {}, "--record wants a value"},
        {{"--replay", "a", "--frames-out", "--every", "2"},
         {"", "a", false, "", 2},
         "--frames-out wants a value"},
        {{"--record", "a", "--replay", "b"}, {"a", "b", false, "", 1}, "exclude each other"},
        {{"--timedemo"}, {"", "", true, "", 1}, "go with --replay"},
        {{"--replay", "a", "--frames-out", "d", "--every", "0"}, {"", "a", false, "d", 0}, "--every wants"},
        {{"--replay", "a", "--every", "x9"}, {"", "a", false, "", 0}, "--every wants"},
        {{"--replay", "a", "--every", "3"}, {"", "a", false, "", 3}, "--every goes with --frames-out"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"kax"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const LaunchOptions o = parseLaunchOptions(int(argv.size()), argv.data());
        const std::string line = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(o.mode, RunModeGame) << line;
        EXPECT_EQ(o.demo.record, c.demo.record) << line;
        EXPECT_EQ(o.demo.replay, c.demo.replay) << line;
        EXPECT_EQ(o.demo.timedemo, c.demo.timedemo) << line;
        EXPECT_EQ(o.demo.framesOut, c.demo.framesOut) << line;
        // The field every is compared for accepted rows only. The other demo fields are compared
        // either way: --record a --replay b keeps both names although the two exclude each other.
        if (*c.error == 0) {
            EXPECT_TRUE(o.usage) << line << ": " << o.usage.reason();
            EXPECT_EQ(o.demo.every, c.demo.every) << line;
        } else {
            EXPECT_NE(o.usage.reason().find(c.error), std::string::npos) << line << ": " << o.usage.reason();
        }
    }
    // A demo option's value is no switch: the mode comes from the other arguments.
    const char* config[] = {"kax", "--record", "/c", "-h"};
    // The file name here is /c, so -h alone sets the mode, and it does so even though the line as
    // a whole is refused.
    EXPECT_EQ(parseLaunchOptions(4, config).mode, RunModeSendHighscore);
    EXPECT_NE(parseLaunchOptions(4, config).usage.reason().find("not with a dialog"), std::string::npos)
        << "a dialog has nothing to record";
}

} // namespace
} // namespace kax
