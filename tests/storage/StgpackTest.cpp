// The stgpack tool as other tools and the build use it: create, list, cat, and damaged input.

#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace kax {
namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result stgpack(const std::string& arguments) {
    Result r;
    FILE* pipe = popen((std::string("'" KAX_BIN_DIR "/stgpack' ") + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 256> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Stgpack, CreatesListsAndReadsAFolder) {
    TempDir dir;
    const std::string root = dir.path() + "/content";
    std::filesystem::create_directories(root + "/Music");
    std::ofstream(root + "/GameRules.txt", std::ios::binary) << "Regeln\r\n";
    std::ofstream(root + "/Music/Intro.mp3", std::ios::binary) << "ID";
    const std::string archive = "'" + dir.path() + "/kax.stg'";

    EXPECT_EQ(stgpack("create " + archive + " '" + root + "'").status, 0);
    Result list = stgpack("list " + archive);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "GameRules.txt\t8\nMusic/Intro.mp3\t2\n");
    Result cat = stgpack("cat " + archive + " 'music\\intro.MP3'");
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, "ID");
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
        Result r = stgpack(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    }
    EXPECT_EQ(stgpack("").status, 2);
}

} // namespace
} // namespace kax
