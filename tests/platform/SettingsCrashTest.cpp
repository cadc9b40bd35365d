// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file under SIGKILL and concurrent writers, with real processes: settings-writer
// stands in for the game and the configuration program.

#include "platform/system/RegistryText.h"
#include "platform/system/SettingsStore.h"
#include "tests/platform/SettingsPayload.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kax {
namespace {

const std::string Writer = std::string(KAX_TESTS_DIR) + "/settings-writer";

// The descriptor on which a watched writer reports its progress.
constexpr int ReportFd = 3;

// Starts a writer; with report >= 0 the writer tells its progress on that descriptor (given to it
// as ReportFd).
pid_t startWriter(const std::string& path, const std::string& name, unsigned long first, unsigned long count,
                  int report = -1) {
    std::vector<std::string> args = {Writer, path, name, std::to_string(first), std::to_string(count)};
    if (report >= 0) args.push_back(std::to_string(ReportFd));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (report >= 0) posix_spawn_file_actions_adddup2(&actions, report, ReportFd);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, Writer.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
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

// The reading end of a writer's progress reports; the writing end goes to the writer only.
class ProgressPipe {
public:
    ProgressPipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        read_ = ends[0];
        // Above the writer's report descriptor, so that handing it over is always a real copy
        // (which drops close-on-exec for the writer alone).
        write_ = fcntl(ends[1], F_DUPFD_CLOEXEC, ReportFd + 1);
        ::close(ends[1]);
    }
    ~ProgressPipe() {
        closeWriteEnd();
        if (read_ >= 0) ::close(read_);
    }
    ProgressPipe(const ProgressPipe&) = delete;
    ProgressPipe& operator=(const ProgressPipe&) = delete;

    bool open() const { return read_ >= 0 && write_ >= 0; }
    int writeEnd() const { return write_; }
    void closeWriteEnd() {
        if (write_ >= 0) ::close(write_);
        write_ = -1;
    }
    // The next report; '\0' when the writer ended without one.
    char next() {
        char what = 0;
        ssize_t n;
        while ((n = ::read(read_, &what, 1)) < 0 && errno == EINTR) {
        }
        return n == 1 ? what : '\0';
    }

private:
    int read_ = -1, write_ = -1;
};

using Clock = std::chrono::steady_clock;

// Each round starts a writer, waits until it has started writing and has completed a chosen number
// of writes, then kills it at once (between two writes) or after a random part of the time one write
// took just before (during the next write). The points follow the writer's own progress, so every
// round kills during or between real writes however slow the machine is.
TEST(SettingsCrash, KillsDuringAndBetweenWritesLeaveTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> writesBeforeKill(0, 3);
    std::uniform_real_distribution<double> partOfAWrite(0.0, 1.2);
    Clock::duration oneWrite{};
    unsigned long last = 0;
    int killedBetween = 0, killedLater = 0;
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        ProgressPipe progress;
        ASSERT_TRUE(progress.open());
        const pid_t writer = startWriter(path, "Counter", last + 1, 1000000, progress.writeEnd());
        ASSERT_GT(writer, 0);
        progress.closeWriteEnd();
        ASSERT_EQ(progress.next(), 'S') << "round " << round << ": the writer did not start";
        // Until one write has been timed, every round waits for two.
        const int acknowledged = oneWrite == Clock::duration{} ? 2 : writesBeforeKill(random);
        Clock::time_point previous = Clock::now();
        for (int write = 0; write < acknowledged; ++write) {
            ASSERT_EQ(progress.next(), 'W') << "round " << round << ": the writer stopped";
            const Clock::time_point now = Clock::now();
            if (write > 0) oneWrite = now - previous; // a write timed from end to end
            previous = now;
        }
        const double part = partOfAWrite(random);
        if (part < 0.1) {
            ++killedBetween;
        } else {
            ++killedLater;
            std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(oneWrite * part));
        }
        kill(writer, SIGKILL);
        exitStatus(writer);
        if (last == 0 && acknowledged == 0 && access(path.c_str(), F_OK) != 0) continue;
        auto doc = parseRegistryText(readAll(path));
        ASSERT_TRUE(doc) << "round " << round << ": the file is torn";
        const RegistrySection* section = doc->find(SettingsStore::GameKey);
        ASSERT_NE(section, nullptr) << "round " << round;
        const RegistryValue* counter = section->find("Counter");
        const RegistryValue* payload = section->find("Counter.Payload");
        ASSERT_TRUE(counter != nullptr && payload != nullptr) << "round " << round;
        const unsigned long stored = std::stoul(std::string(counter->data.begin(), counter->data.end()));
        ASSERT_GE(stored, last + unsigned(acknowledged))
            << "round " << round << ": a completed write was lost or an older file came back";
        ASSERT_EQ(payload->data, settingsPayload(stored))
            << "round " << round << ": values of two writes mixed";
        last = stored;
    }
    EXPECT_GT(last, 0u) << "no write ever completed";
    EXPECT_GT(killedBetween, 0);
    EXPECT_GT(killedLater, 0);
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
