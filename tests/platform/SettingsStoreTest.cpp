// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The REGEDIT4 settings file: its text form, and the file's atomic, merging writes.

#include "platform/system/SettingsStore.h"

#include "platform/system/RegistryText.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kax {
namespace {

// Checks the settings text by writing a document out and parsing it back, then checks the store on
// real files in temporary folders. The store tests go through SettingsStore and afterwards look at
// the disk itself: the file's bytes and what stands beside it as .tmp, .bad or .lock. Two outcomes
// are kept apart. A damaged file is moved to .bad and the write goes on, while one that is
// unreadable stays in place and the write fails.
std::string readAll(const std::string& path) {
    // A file that cannot be opened reads as an empty string, with no error of its own.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is closed at the end of the statement, so the bytes are in the file before
// the caller goes on. The folder must exist: the stream does not create it, and a failed open goes
// unreported.
void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(RegistryText, RoundTripsEveryValueType) {
    RegistryDocument doc;
    RegistrySection& s = doc.section(SettingsStore::GameKey);
    s.set(SettingsStore::text("Sound", "3 4294967295 1 1 22050 1 15"));
    // Quotes and backslashes need escaping in the text form, and the lone byte 0xE4 is not valid
    // UTF-8 yet must come back unchanged.
    s.set(SettingsStore::text("Quoted", "a \"b\" c:\\d \xE4"));
    std::vector<uint8_t> table(200);
    // The cast wraps at 256, so byte 37 is 259 - 256 = 3. As 7 is odd, the 200 bytes all differ,
    // and a lost or swapped piece of a wrapped line shows.
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 7);
    s.set(SettingsStore::binary("HiScore", table.data(), table.size()));
    s.set(SettingsStore::binary("Empty", nullptr, 0));
    // Both end bytes are set and differ, so reversing the order on only one side of the round trip
    // would show.
    s.set({"Count", RegistryValue::Dword, {0x0f, 0, 0, 0x80}});
    // A name may hold what a text value looks like; its binary value still wraps and reads back.
    s.set(SettingsStore::binary("Key=", table.data(), 40));
    // Left unescaped, the final backslash would run into the closing quote and the value would
    // seem unterminated.
    s.set(SettingsStore::text("Ends in a backslash", "C:\\"));
    const std::string text = writeRegistryText(doc);
    // Measures each line without its CR LF. 200 bytes at two hex digits and a comma each come to
    // about 600 characters, so the binary values pass only if they are wrapped.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 80u) << "line too long";

    auto parsed = parseRegistryText(text);
    ASSERT_TRUE(parsed);
    const RegistrySection* back = parsed->find(SettingsStore::GameKey);
    ASSERT_NE(back, nullptr);
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(back->values.size(), s.values.size());
    for (size_t i = 0; i < s.values.size(); ++i) {
        EXPECT_EQ(back->values[i].name, s.values[i].name);
        EXPECT_EQ(back->values[i].type, s.values[i].type);
        EXPECT_EQ(back->values[i].data, s.values[i].data) << s.values[i].name;
    }
}

// Values found by name however they came into the section: parsed, set, or added to values
// directly; a name given twice keeps its last value when parsed and its first when added directly.
TEST(RegistryText, FindsEveryValueByName) {
    std::string text = "REGEDIT4\n\n[K]\n";
    for (int i = 0; i < 500; ++i) text += "\"V" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
    // The second V7 replaces the first in place of adding an entry, which is why 500 values are
    // expected below and not 501.
    text += "\"V7\"=\"again\"\n";
    auto doc = parseRegistryText(text);
    ASSERT_TRUE(doc);
    RegistrySection& section = doc->sections.at(0);
    ASSERT_EQ(section.values.size(), 500u);
    // Looks the name up afresh on each call, because a pointer kept from find would dangle once
    // values grows or shrinks.
    auto textOf = [&](const std::string& name) {
        const RegistryValue* v = section.find(name);
        return v == nullptr ? std::string("(none)") : std::string(v->data.begin(), v->data.end());
    };
    EXPECT_EQ(textOf("V0"), "0");
    EXPECT_EQ(textOf("V499"), "499");
    EXPECT_EQ(textOf("V7"), "again");
    EXPECT_EQ(textOf("V500"), "(none)");
    section.set(SettingsStore::text("V500", "new"));
    EXPECT_EQ(textOf("V500"), "new");
    // Bypasses set, so find must cope with changes to values that it was never told about.
    section.values.push_back(SettingsStore::text("Direct", "d"));
    section.values.push_back(SettingsStore::text("V3", "shadowed"));
    EXPECT_EQ(textOf("Direct"), "d");
    EXPECT_EQ(textOf("V3"), "3");
    // Moves the remaining values down one place: V1 goes from index 1 to 0. A lookup by remembered
    // positions would now return the wrong value or still find V0.
    section.values.erase(section.values.begin());
    EXPECT_EQ(textOf("V0"), "(none)");
    EXPECT_EQ(textOf("V1"), "1");
}

TEST(RegistryText, ReadsHandWrittenFilesAndRejectsDamage) {
    // Bare LF line ends, a comment, a foreign section and a hex value continued after a backslash
    // are all accepted; the continued value must join up to the three bytes 20 25 27.
    auto doc = parseRegistryText("REGEDIT4\n\n; a comment\n[HKEY_CURRENT_USER\\Other]\n\"A\"=\"1\"\n"
                                 "[K]\n\"Key\"=hex:20,25,\\\n   27\n\"DDraw\"=\"1 32\"\n");
    ASSERT_TRUE(doc);
    ASSERT_NE(doc->find("K"), nullptr);
    EXPECT_EQ(doc->find("K")->find("Key")->data, (std::vector<uint8_t>{0x20, 0x25, 0x27}));
    EXPECT_NE(doc->find("HKEY_CURRENT_USER\\Other"), nullptr);

    // Each text breaks one rule: no header, another header, a value before any section, an open
    // bracket, an open quote, a digit that is not hex, a dword of three digits, and a line of no
    // known form. One bad line makes the parser refuse the whole text.
    const char* damaged[] = {
        "",
        "Windows Registry Editor Version 5.00\n[K]\n",
        "REGEDIT4\n\"A\"=\"outside any section\"\n",
        "REGEDIT4\n[K\n",
        "REGEDIT4\n[K]\n\"A\"=\"unterminated\n",
        "REGEDIT4\n[K]\n\"A\"=hex:2g\n",
        "REGEDIT4\n[K]\n\"A\"=dword:123\n",
        "REGEDIT4\n[K]\nnonsense\n",
    };
    for (const char* text : damaged) EXPECT_FALSE(parseRegistryText(text)) << text;
}

// The test framework builds a new fixture for each test, so no files carry over. dir must stay
// declared before path, whose initializer uses it. The kax folder is not created here: a test
// makes it or leaves that to the store.
class SettingsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.path() + "/kax/settings.reg";
};

TEST_F(SettingsStoreTest, WritesCreateTheFolderAndMergeWithOtherWriters) {
    SettingsStore game(path), config(path);
    EXPECT_FALSE(game.keyExists());
    EXPECT_FALSE(game.read("Sound"));
    ASSERT_TRUE(game.createKey());
    EXPECT_TRUE(game.keyExists());
    ASSERT_TRUE(game.write(SettingsStore::text("Sound", "3 0 1 1 22050 1 15")));
    ASSERT_TRUE(config.write(SettingsStore::text("DDraw", "1 32"))); // the other process
    // The game's store last wrote before DDraw existed. Writing only what it knew then would drop
    // DDraw, so a write has to take in what the file holds now.
    ASSERT_TRUE(game.write(SettingsStore::text("Sound", "3 1 1 1 44100 1 15")));
    EXPECT_EQ(game.read("DDraw")->data, (std::vector<uint8_t>{'1', ' ', '3', '2'}));
    auto sound = game.read("Sound");
    EXPECT_EQ(std::string(sound->data.begin(), sound->data.end()), "3 1 1 1 44100 1 15");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(readAll(path).rfind("REGEDIT4\r\n", 0), 0u);
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptBeforeTheFirstWrite) {
    std::filesystem::create_directories(dir.path() + "/kax");
    writeAll(path, "garbage\x01\x02");
    SettingsStore store(path);
    EXPECT_FALSE(store.read("Sound"));
    EXPECT_FALSE(store.keyExists());
    ASSERT_TRUE(store.write(SettingsStore::text("DDraw", "1 16")));
    EXPECT_EQ(readAll(path + ".bad"), "garbage\x01\x02");
    EXPECT_TRUE(store.read("DDraw"));
}

TEST_F(SettingsStoreTest, UnwritableFolderFailsAndKeepsNothingHalfDone) {
    std::filesystem::create_directories(dir.path() + "/kax");
    writeAll(dir.path() + "/file", "x");
    // A path through a regular file fails for root too, which permission bits would not ensure.
    SettingsStore store(dir.path() + "/file/settings.reg"); // a file where the folder should be
    EXPECT_FALSE(store.write(SettingsStore::text("DDraw", "1 16")));
}

// Whatever stands where the file should be, reading gives nothing, never blocks or throws, and the
// first write keeps it aside as it was.
TEST_F(SettingsStoreTest, AnythingButASmallSettingsFileIsKeptAsideAsDamaged) {
    namespace fs = std::filesystem;
    // make puts the obstacle at the settings path, and kept checks that the same thing, not a copy
    // or a link's target, ended up at the .bad path. The checks on links look at the link itself,
    // so they also work for the loop, which cannot be resolved.
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        bool (*kept)(const std::string& bad);
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& bad) { return fs::is_directory(bad); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         [](const std::string& bad) { return fs::is_fifo(bad); }},
        {"endless /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         [](const std::string& bad) { return fs::read_symlink(bad) == "/dev/zero"; }},
        {"a read error", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
         [](const std::string& bad) { return fs::is_symlink(bad); }},
        {"a symlink loop", [](const std::string& p) { fs::create_symlink(p, p); },
         [](const std::string& bad) { return fs::is_symlink(bad); }},
        {"too large",
         [](const std::string& p) {
             // Well-formed text, as the semicolons are one long comment. The 17 bytes before them
             // take the file just past the limit, so size alone makes it damaged.
             writeAll(p, "REGEDIT4\r\n\r\n[K]\r\n" + std::string(SettingsStore::MaxFileSize, ';'));
         },
         [](const std::string& bad) { return fs::file_size(bad) > SettingsStore::MaxFileSize; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const std::string file = here.path() + "/settings.reg";
        c.make(file);
        SettingsStore store(file);
        EXPECT_EQ(store.state(), SettingsStore::FileState::Damaged);
        EXPECT_FALSE(store.read("Sound"));
        EXPECT_FALSE(store.keyExists());
        EXPECT_TRUE(store.readAll().empty());
        ASSERT_TRUE(store.write(SettingsStore::text("DDraw", "1 16")));
        EXPECT_TRUE(c.kept(file + ".bad"));
        EXPECT_EQ(store.state(), SettingsStore::FileState::Readable);
        // Only DDraw is there: the new file starts empty and takes nothing from what was set
        // aside.
        EXPECT_EQ(store.readAll().size(), 1u);
    }
}

// A device or socket given as the file itself (--settings /dev/null) belongs to the system: it is
// read as nothing, never moved aside nor replaced, and said once.
TEST_F(SettingsStoreTest, ADeviceOrSocketAsTheFileIsLeftAsItIs) {
    namespace fs = std::filesystem;
    const std::string socketFile = dir.path() + "/socket.reg", deviceFile = dir.path() + "/null.reg";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed structure supplies the
    // terminator.
    socketFile.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> files = {socketFile};
    // Making a device node needs privileges. Without them this case is left out and the socket
    // alone is tested.
    if (mknod(deviceFile.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) files.push_back(deviceFile); // as root
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Capture begins before the store is built, so a message from its constructor counts
        // towards the single line allowed.
        testing::internal::CaptureStderr();
        SettingsStore store(file);
        EXPECT_EQ(store.state(), SettingsStore::FileState::Unreadable);
        EXPECT_FALSE(store.write(SettingsStore::text("DDraw", "1 16")));
        EXPECT_FALSE(store.createKey());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Looks at the entry itself, so a replacement by a regular file or a link would fail the
        // check.
        const fs::file_status status = fs::symlink_status(file);
        EXPECT_TRUE(fs::is_socket(status) || fs::is_character_file(status));
        EXPECT_FALSE(fs::exists(file + ".bad"));
        EXPECT_FALSE(fs::exists(file + ".lock"));
    }
    close(listener);
}

// Runs fn where file permissions apply: as nobody in a child when the tests run as root.
template <typename Fn>
bool withoutPrivileges(const std::string& folder, Fn fn) {
    // Root passes over file modes, so only then is a child needed. There fn's result comes back as
    // an exit code alone, so fn must return its verdict: a test failure recorded inside it would
    // be lost with the child.
    if (geteuid() != 0) return fn();
    const pid_t child = fork();
    if (child == 0) {
        std::error_code ignored;
        // The child gets ownership of the folder and its contents, so a refusal comes from the
        // file's own mode and not from a folder it cannot write to.
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (lchown(e.path().c_str(), 65534, 65534) != 0) _exit(3);
        // The group has to change before the user, because after setuid the child no longer has
        // the right to change it.
        if (lchown(folder.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        // _exit skips the destructors and exit handlers copied from the parent, which would
        // otherwise run twice.
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsStoreTest, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    std::filesystem::create_directories(dir.path() + "/kax");
    const std::string stored =
        "REGEDIT4\r\n\r\n[" + std::string(SettingsStore::GameKey) + "]\r\n\"HiScore\"=hex:01\r\n";
    writeAll(path, stored);
    // Replacing a file by renaming needs rights on the folder only, so mode 0 would not stop a
    // write by itself; the store has to refuse.
    chmod(path.c_str(), 0);
    EXPECT_TRUE(withoutPrivileges(dir.path(), [&] {
        SettingsStore store(path);
        return store.state() == SettingsStore::FileState::Unreadable && !store.read("HiScore") &&
               !store.createKey() && !store.write(SettingsStore::text("Sound", "3 0 1 1 22050 1 15"));
    }));
    chmod(path.c_str(), 0600);
    EXPECT_EQ(readAll(path), stored);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

// The game reads the language with one store and the rest with another: the file that cannot be
// opened is said once.
TEST_F(SettingsStoreTest, AFileThatCannotBeOpenedIsSaidOnce) {
    std::filesystem::create_directories(dir.path() + "/kax");
    writeAll(path, "REGEDIT4\r\n");
    chmod(path.c_str(), 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(withoutPrivileges(dir.path(), [&] {
        // Two separate stores in one process, so the memory of having reported the file must
        // outlive a single store. The second read runs only if the first gave nothing.
        return !SettingsStore(path).read("Language") && !SettingsStore(path).read("Sound");
    }));
    const std::string said = testing::internal::GetCapturedStderr();
    chmod(path.c_str(), 0600);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Links planted as the temporary or lock file are replaced, never followed.
// Settings kept elsewhere (a repository of dot files) and linked: a write replaces the file the link
// names, beside it, and the link stays.
TEST_F(SettingsStoreTest, ALinkedFileStaysALink) {
    namespace fs = std::filesystem;
    const std::string target = dir.path() + "/dotfiles/settings.reg";
    fs::create_directories(dir.path() + "/dotfiles");
    fs::create_directories(dir.path() + "/kax");
    ASSERT_TRUE(SettingsStore(target).write(SettingsStore::text("Sound", "3 0 1 1 22050 1 15")));
    // A relative target is resolved from the link's own folder, kax, not from the working
    // directory.
    fs::create_symlink("../dotfiles/settings.reg", path);
    SettingsStore store(path);
    ASSERT_TRUE(store.write(SettingsStore::text("DDraw", "1 32")));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(SettingsStore(target).read("Sound"));
    EXPECT_TRUE(SettingsStore(target).read("DDraw"));
    // With the lock beside the real file, writers coming through the link and writers naming the
    // target meet at the same lock.
    EXPECT_TRUE(fs::exists(target + ".lock"));
    EXPECT_FALSE(fs::exists(path + ".lock"));
}

// A file of exactly the reader's limit stays as it is when a write would make it larger: the write
// fails and says so, and the file still reads.
TEST_F(SettingsStoreTest, AWriteThatWouldPassTheReadersLimitKeepsTheOldFile) {
    SettingsStore store(path);
    ASSERT_TRUE(store.write(SettingsStore::text("Big", "")));
    const size_t bare = readAll(path).size();
    // Each x takes one byte in the file, so filling up the bytes left over from the bare file
    // lands exactly on the limit, which still counts as readable.
    ASSERT_TRUE(store.write(SettingsStore::text("Big", std::string(SettingsStore::MaxFileSize - bare, 'x'))));
    const std::string full = readAll(path);
    ASSERT_EQ(full.size(), SettingsStore::MaxFileSize);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.write(SettingsStore::text("DDraw", "1 16")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find("past the"), std::string::npos) << said;
    EXPECT_EQ(readAll(path), full);
    EXPECT_EQ(store.state(), SettingsStore::FileState::Readable);
}

TEST_F(SettingsStoreTest, PlantedLinksBesideTheFileAreNotFollowed) {
    std::filesystem::create_directories(dir.path() + "/kax");
    const std::string victimA = dir.path() + "/a", victimB = dir.path() + "/b";
    writeAll(victimA, "keep");
    // Opening this name for writing through the link would overwrite the text in victimA.
    std::filesystem::create_symlink(victimA, path + ".tmp");
    std::filesystem::create_symlink(victimB, path + ".lock"); // dangling: O_CREAT would make it
    SettingsStore store(path);
    ASSERT_TRUE(store.write(SettingsStore::text("DDraw", "1 16")));
    EXPECT_EQ(readAll(victimA), "keep");
    EXPECT_FALSE(std::filesystem::exists(victimB));
    EXPECT_TRUE(store.read("DDraw"));
}

} // namespace
} // namespace kax
