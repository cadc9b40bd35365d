// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stgpack tool as other tools and the build use it: create, list, cat, and damaged input.

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
namespace kax {
namespace {

// Runs the built stgpack with a shell command line and judges it by exit status and printed text.
// The helper joins stderr to stdout, so error messages land in the same output string as results.
// Callers quote the paths in their arguments themselves, and each test works in a TempDir of its
// own.
CommandResult stgpack(const std::string& arguments) {
    return runCommand(std::string("'" KAX_BIN_DIR "/stgpack' ") + arguments + " 2>&1");
}

TEST(Stgpack, CreatesListsAndReadsAFolder) {
    TempDir dir;
    const std::string root = dir.path() + "/content";
    std::filesystem::create_directories(root + "/Music");
    // Binary mode keeps the bytes as written: six letters, CR and LF make the 8 that list must
    // show.
    std::ofstream(root + "/GameRules.txt", std::ios::binary) << "Regeln\r\n";
    std::ofstream(root + "/Music/Intro.mp3", std::ios::binary) << "ID";
    const std::string archive = "'" + dir.path() + "/kax.stg'";

    EXPECT_EQ(stgpack("create " + archive + " '" + root + "'").status, 0);
    CommandResult list = stgpack("list " + archive);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.output, "GameRules.txt\t8\nMusic/Intro.mp3\t2\n");
    // The single quotes keep the backslash from the shell. The name differs from the stored one in
    // case and separator and must still be found.
    CommandResult cat = stgpack("cat " + archive + " 'music\\intro.MP3'");
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.output, "ID");
}

TEST(Stgpack, ReportsWhatItCannotRead) {
    TempDir dir;
    const std::string archive = dir.path() + "/bad.stg";
    std::ofstream(archive, std::ios::binary) << "stg2\x01\0\0\0\xff\xff\xff\x7f" << std::string(20, '\0');
    struct Case {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {"list '" + archive + "'", "damaged"},
        {"cat '" + archive + "' GameRules.txt", "not found"},
        {"list '" + dir.path() + "/none.stg'", "not a readable archive"},
        {"create '" + dir.path() + "/x.stg' '" + dir.path() + "/no-folder'", "cannot read folder"},
    };
    for (const auto& c : cases) {
        CommandResult r = stgpack(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        // The first newline must also be the last character, so a second line of output fails the
        // check.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    }
    EXPECT_EQ(stgpack("").status, 2);
}

} // namespace
} // namespace kax
