#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace kax {
namespace {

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
    o = parseLaunchOptions(3, unknown);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.unknownOption, "--fast");

    const char* none[] = {"kax"};
    o = parseLaunchOptions(1, none);
    EXPECT_EQ(o.mode, RunModeGame);
    EXPECT_FALSE(o.windowed || o.help || o.version);
}

} // namespace
} // namespace kax
