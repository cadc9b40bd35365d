// The settings file under SIGKILL and concurrent writers, with real processes: settings-writer
// stands in for the game and the configuration program.

#include "platform/RegistryText.h"
#include "platform/SettingsStore.h"
#include "tests/platform/SettingsPayload.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kax {
namespace {

const std::string Writer = std::string(KAX_TESTS_DIR) + "/settings-writer";

pid_t startWriter(const std::string& path, const std::string& name, unsigned long first,
                  unsigned long count) {
    std::vector<std::string> args = {Writer, path, name, std::to_string(first), std::to_string(count)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, Writer.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rounds from KAX_KILL_ROUNDS (1000 for a thorough run), a few hundred by default.
int killRounds() {
    const char* rounds = std::getenv("KAX_KILL_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 300;
}

TEST(SettingsCrash, KillsDuringAndBetweenWritesLeaveTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    std::mt19937 random(4711);
    // Mostly kills within a write (a few milliseconds), sometimes after several writes.
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    unsigned long last = 0;
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        const pid_t writer = startWriter(path, "Counter", last + 1, 1000000);
        ASSERT_GT(writer, 0);
        usleep(useconds_t(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        exitStatus(writer);
        if (last == 0 && access(path.c_str(), F_OK) != 0) continue; // killed before the first write
        auto doc = parseRegistryText(readAll(path));
        ASSERT_TRUE(doc) << "round " << round << ": the file is torn";
        const RegistrySection* section = doc->find(SettingsStore::GameKey);
        ASSERT_NE(section, nullptr) << "round " << round;
        const RegistryValue* counter = section->find("Counter");
        const RegistryValue* payload = section->find("Counter.Payload");
        ASSERT_TRUE(counter != nullptr && payload != nullptr) << "round " << round;
        const unsigned long stored = std::stoul(std::string(counter->data.begin(), counter->data.end()));
        ASSERT_GE(stored, last) << "round " << round << ": an older file came back";
        ASSERT_EQ(payload->data, settingsPayload(stored))
            << "round " << round << ": values of two writes mixed";
        last = stored;
    }
    EXPECT_GT(last, 0u) << "no write ever completed";
}

// Two games and the configuration program store at once; each write adds a name of its own, so an
// update lost to another writer's stale copy would leave a name missing.
TEST(SettingsCrash, ConcurrentWritersLoseNoOnesChange) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    const char* names[] = {"GameA", "GameB", "Config"};
    constexpr unsigned long Writes = 100;
    std::vector<pid_t> writers;
    for (const char* name : names) writers.push_back(startWriter(path, std::string(name) + "*", 0, Writes));
    for (pid_t writer : writers) {
        ASSERT_GT(writer, 0);
        EXPECT_EQ(exitStatus(writer), 0);
    }
    std::set<std::string> stored;
    for (const RegistryValue& value : SettingsStore(path).readAll()) stored.insert(value.name);
    for (const char* name : names)
        for (unsigned long i = 0; i < Writes; ++i)
            EXPECT_EQ(stored.count(name + std::to_string(i)), 1u) << name << i << " was lost";
}

} // namespace
} // namespace kax
