#include "platform/Paths.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(Paths, ArchiveBesideTheExecutable) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Games\\Play.exe", "C:\\Games\\Play.stg"},
        {"/usr/games/kax", "/usr/games/kax.stg"},
        {"/opt/kax.d/kax", "/opt/kax.d/kax.stg"},
        {"/opt/kax/kax.bin", "/opt/kax/kax.stg"},
        {"kax", "kax.stg"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceExtension(c.path, "stg"), c.expected);
    EXPECT_EQ(archivePath(), replaceExtension(executablePath(), "stg"));
    EXPECT_NE(executablePath().find("platform-tests"), std::string::npos);
}

TEST(Paths, UserFoldersFollowXdg) {
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(configDirectory(), "/tmp/cfg/kax");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(configDirectory(), "/home/player/.config/kax");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(picturesDirectory(), "/home/player/Pictures/kax");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(), "/home/player/.local/share/kax");
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(dataDirectory(), "/tmp/data/kax");
}

} // namespace
} // namespace kax
