// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-collect where a mail system or a web server meets it badly: sources that cannot be read,
// files that only look like mboxes, pages named where no file can be replaced, readers without write
// access, and first imports at once.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kax {
namespace {

namespace fs = std::filesystem;

const std::string Bin = KAX_BIN_DIR;
const std::string Collect = Bin + "/kax-collect";

// A program started without waiting for it; its output goes to files named by its number.
pid_t start(const std::vector<std::string>& argv, const std::string& scratch, int number) {
    const std::string out = scratch + "/" + std::to_string(number) + ".out";
    const std::string err = scratch + "/" + std::to_string(number) + ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        if (freopen("/dev/null", "r", stdin) == nullptr || freopen(out.c_str(), "w", stdout) == nullptr ||
            freopen(err.c_str(), "w", stderr) == nullptr)
            _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int exitStatusOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CollectFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramRun made = runProgram(
            {Bin + "/hiscore-keygen", dir.path() + "/key", "--no-passphrase", "--bits", "512"}, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        key = dir.path() + "/key/secret.pgp";
        db = dir.path() + "/scores.sqlite";
    }

    std::string mail(const std::string& id, const std::string& game, const std::string& score,
                     const std::string& around = "") {
        ProgramRun run = runProgram({Bin + "/hiscore-compose", dir.path() + "/key/Data.txt", game,
                                     "Spieler " + game, "p@example.org", score},
                                    dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return "From: Player <p@example.org>\nSubject: Highscore\nMessage-ID: <" + id + "@example.org>\n\n" +
               around + run.out + around;
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    ProgramRun import(const std::string& source, const std::string& database = "") {
        return runProgram({Collect, "import", "--key", key, "--db", database.empty() ? db : database, source},
                          dir.path());
    }

    TempDir dir;
    std::string key, db;
};

// A source that cannot be read is a failed run (status 1) with its reason, never a rejected mail.
TEST_F(CollectFaults, ASourceThatCannotBeReadFailsTheRun) {
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = file("huge.mbox", "From a Fri Dec 18 19:40:00 2026\n");
    fs::resize_file(huge, (uintmax_t(1) << 28) + 1); // sparse: nothing of it is written
    const std::string maildir = dir.path() + "/Maildir";
    fs::create_directories(maildir + "/cur");
    file("Maildir/new", "a file where the folder of new mails belongs");
    file("Maildir/cur/1", mail("in-cur", "Cur", "11"));
    const struct {
        std::string source, reason;
    } cases[] = {
        {fifo, fifo + ": cannot read: a FIFO, not a file"},
        {"/dev/null", "/dev/null: cannot read: a device, not a file"},
        {huge, huge + ": cannot read: larger than"},
        {maildir, maildir + "/new: cannot list:"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = import(c.source);
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
        EXPECT_EQ(run.out.find("rejected 0\n"), run.out.size() - 11) << run.out;
    }
    EXPECT_EQ(import(maildir).out, "imported 0, duplicates 1, rejected 0\n") << "the rest is read";

    const ProgramRun full = runProgram({"/bin/sh", "-c",
                                        "exec '" + Collect + "' import --key '" + key + "' --db '" + db +
                                            "' '" + file("one", mail("one", "One", "1")) + "' >/dev/full"},
                                       dir.path());
    EXPECT_EQ(full.status, 1) << "a summary that cannot be written";
    EXPECT_NE(full.err.find("cannot write the summary"), std::string::npos) << full.err;
}

// Only a file that starts with an envelope line is an mbox; every message taken in is counted.
TEST_F(CollectFaults, OnlyWhatStartsWithAnEnvelopeLineIsSplit) {
    const std::string quoting =
        mail("quoting", "Quote", "5", "\nFrom the desk of the player:\n\nFrom now on I win.\n\n");
    EXPECT_EQ(import(file("quoting.eml", quoting)).out, "imported 1, duplicates 0, rejected 0\n");

    const std::string three = mail("a", "A", "1") + "\nFrom b Fri Dec 18 19:40:00 2026\n" +
                              mail("b", "B", "2") + "\nFrom c Fri Dec 18 19:41:00 2026\n" +
                              mail("c", "C", "3");
    std::string counted = import(file("three.eml", three)).out;
    EXPECT_TRUE(counted == "imported 1, duplicates 0, rejected 0\n" ||
                counted == "imported 0, duplicates 0, rejected 1\n")
        << "one file without an envelope is one message: " << counted;

    const std::string mbox = "From x Fri Dec 18 19:40:00 2026\n" + mail("d", "D", "4") +
                             "\nFrom y Fri Dec 18 19:41:00 2026\n" + mail("e", "E", "5");
    EXPECT_EQ(import(file("mbox", mbox)).out, "imported 2, duplicates 0, rejected 0\n");
}

// list and html only read: a user who may not write the database's folder reads it, one who may
// leaves nothing there, and the owner's next import goes on as ever.
TEST_F(CollectFaults, ReadersNeedNoWriteAccessAndLeaveNothingBehind) {
    const std::string folder = dir.path() + "/db";
    fs::create_directories(folder);
    const std::string database = folder + "/scores.sqlite";
    ASSERT_EQ(import(file("first", mail("first", "First", "100")), database).status, 0);
    const bool root = geteuid() == 0;
    const std::string pages = dir.path() + "/pages";
    fs::create_directories(pages);
    chmod(pages.c_str(), 0777);
    chmod(dir.path().c_str(), 0755);

    // A reader that is another user when the tests run as root, else the owner without write access.
    auto read = [&](const std::vector<std::string>& args) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
            const int out = open((pages + "/read.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        const int status = exitStatusOf(pid);
        return std::make_pair(status, slurp(pages + "/read.out"));
    };
    auto leftBehind = [&] { return fs::exists(database + "-wal") || fs::exists(database + "-shm"); };
    for (mode_t folderMode : {mode_t(0555), mode_t(0777)}) {
        SCOPED_TRACE(folderMode == 0555 ? "the folder is not theirs to write" : "they may write the folder");
        chmod(folder.c_str(), folderMode);
        const auto list = read({Collect, "list", "--unverified", "--db", database});
        EXPECT_EQ(list.first, 0) << list.second;
        EXPECT_EQ(list.second.rfind("1\t100\tFirst", 0), 0u) << list.second;
        const auto page = read({Collect, "html", "--db", database, pages + "/index.html"});
        EXPECT_EQ(page.first, 0) << page.second;
        EXPECT_FALSE(leftBehind());
        chmod(folder.c_str(), 0755);
        const ProgramRun next =
            import(file("next", mail("next" + std::to_string(folderMode), "Next", "1")), database);
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_FALSE(leftBehind());
    }
}

// The page goes where a file can be replaced: a FIFO, a folder or a regular file standing where
// the page or its folder belongs is left as it is, and the run fails with why.
TEST_F(CollectFaults, APageIsWrittenOnlyWhereAFileCanBeReplaced) {
    ASSERT_EQ(import(file("first", mail("first", "First", "100"))).status, 0);
    const std::string fifo = dir.path() + "/fifo", folder = dir.path() + "/folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder);
    const std::string plain = file("plain", "not a folder");
    const struct {
        std::string page, reason;
    } cases[] = {
        {fifo, "kax-collect: cannot write " + fifo + ": a FIFO, not a file; it is left as it is\n"},
        {folder, "kax-collect: cannot write " + folder + ": a folder, not a file; it is left as it is\n"},
        {plain + "/index.html", "kax-collect: cannot make " + plain + ": "},
    };
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> present = before();
    for (const auto& c : cases) {
        const ProgramRun run = runProgram({Collect, "html", "--unverified", "--db", db, c.page}, dir.path());
        EXPECT_EQ(run.status, 1) << c.page;
        EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(slurp(plain), "not a folder");
    EXPECT_EQ(before(), present) << "nothing is written beside them";
    // An earlier page is a regular file and is replaced.
    const std::string page = file("index.html", "old page");
    EXPECT_EQ(runProgram({Collect, "html", "--unverified", "--db", db, page}, dir.path()).status, 0);
    EXPECT_NE(slurp(page).find("First"), std::string::npos);
}

// The first imports into a new database, all at once: each waits for the one making the schema
// and then finds it. Every round's processes are waited for, whatever their pace.
TEST_F(CollectFaults, FirstImportsAtOnceAllSucceed) {
    constexpr int Processes = 8, Rounds = 6;
    const std::string one = file("one", mail("same", "Same", "42"));
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const std::string database = dir.path() + "/race" + std::to_string(round) + ".sqlite";
        std::vector<pid_t> pids;
        for (int i = 0; i < Processes; ++i)
            pids.push_back(start({Collect, "import", "--key", key, "--db", database, one}, dir.path(), i));
        int imported = 0;
        for (int i = 0; i < Processes; ++i) {
            EXPECT_EQ(exitStatusOf(pids[size_t(i)]), 0)
                << slurp(dir.path() + "/" + std::to_string(i) + ".err");
            imported += slurp(dir.path() + "/" + std::to_string(i) + ".out") ==
                        "imported 1, duplicates 0, rejected 0\n";
        }
        EXPECT_EQ(imported, 1) << "the mail is stored once";
    }
}

} // namespace
} // namespace kax
