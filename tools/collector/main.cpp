// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kax-collect import --key SECRET.pgp [--passphrase-file F] --db FILE.sqlite [--archive KAX.stg] SOURCE...
// kax-collect html --db FILE.sqlite OUT.html [--top N] [--language de|en] [--unverified]
// kax-collect list --db FILE.sqlite [--unverified | --doubtful]
// kax-collect serve --listen ADDRESS:PORT --key SECRET.pgp --db FILE.sqlite --archive KAX.stg ...
// The collector's side of the highscore mails and of the web: decrypts them, replays their runs,
// stores them, and publishes the ranking.

#include "platform/system/SmallFile.h"
#include "tools/collector/KeyLoading.h"
#include "tools/collector/LeaderboardPage.h"
#include "tools/collector/LeaderboardPublishing.h"
#include "tools/collector/MailImport.h"
#include "tools/collector/ReplayCheck.h"
#include "tools/collector/ScoreServer.h"
#include "tools/collector/ScoreStore.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Exit statuses: a mail filter keeps the mail and tries again later on ExitTryLater.
constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// 75 is EX_TEMPFAIL of sysexits.h, by which a mail delivery program reports a temporary failure.
// import and serve return it when the key, the archive or the database cannot be opened, and
// import also when its transaction fails.
constexpr int ExitTryLater = 75;

int usage() {
    std::cerr
        << "usage: kax-collect import --key SECRET.pgp [--passphrase-file F] --db FILE.sqlite [--archive "
           "KAX.stg] "
           "SOURCE...\n"
           "       kax-collect html --db FILE.sqlite OUT.html [--top N] [--language de|en] [--unverified]\n"
           "       kax-collect list --db FILE.sqlite [--unverified | --doubtful]\n"
           "       kax-collect serve --listen ADDRESS:PORT --key SECRET.pgp [--passphrase-file F] --db "
           "FILE.sqlite\n"
           "                         --archive KAX.stg [--static DIR [--isolated]] [--language de|en]\n"
           "  SOURCE: a Maildir, an mbox file, a mail file, or - for one mail on standard input\n";
    return ExitUsage;
}

// The command line after the command word. A flag is kept among the options with an empty value,
// so only its presence counts, and an option given twice keeps its last value.
struct Arguments {
    std::map<std::string, std::string> options; // "--key" -> value
    std::vector<std::string> operands;
};

// Options that take a value, flags that do not, and operands; nothing on an unknown option or a
// missing value.
std::optional<Arguments> parseArguments(int argc, char** argv, const std::vector<std::string>& known,
                                        const std::vector<std::string>& flags) {
    Arguments args;
    // argv[0] is the program and argv[1] the command, so the options start at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            args.options[arg] = "";
        } else if (arg.size() > 2 && arg.starts_with("--")) {
            // The word after a known option is its value whatever it looks like: "--db --top"
            // takes "--top" as the path. A lone "-" does not reach this branch and becomes an
            // operand, which import needs for standard input.
            if (std::find(known.begin(), known.end(), arg) == known.end() || i + 1 >= argc)
                return std::nullopt;
            args.options[arg] = argv[++i];
        } else {
            args.operands.push_back(arg);
        }
    }
    return args;
}

bool flag(const Arguments& args, const std::string& name) {
    return args.options.contains(name);
}

// Nothing when the option was not given. The commands check their required options with this
// before they dereference the value.
std::optional<std::string> option(const Arguments& args, const std::string& name) {
    auto found = args.options.find(name);
    if (found == args.options.end()) return std::nullopt;
    return found->second;
}

// Standard input up to one byte past the largest message, so a larger one is recognised.
std::string readStandardInput() {
    std::string text;
    char buffer[65536];
    // The size is tested before each read of up to 65536 bytes, so the text can end past the limit
    // by as much as one buffer. That is enough for a size check to see that the message is too
    // large, without reading an endless input.
    while (text.size() <= kax::MailImportMaxMessageSize) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        // A signal that interrupts the read is no end of input; the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

// The database's or the page's folder, made when it is missing (an organiser's first import or page).
bool makeParentFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name has no parent path and belongs in the current folder, so there is nothing
    // to make. An error of is_directory is not reported here, because create_directories sets the
    // error anew.
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
    // The error tells success, not the returned bool, which is false also when the folder existed
    // already.
    std::filesystem::create_directories(folder, error);
    if (error) std::cerr << "kax-collect: cannot make " << folder.string() << ": " << error.message() << "\n";
    return !error;
}

// What import and serve share: the key, the database open for writing, and the replay of the runs
// when an archive is given (it must be, when required).
struct Collector {
    kax::LoadedKey key;
    // Optional because a ScoreStore comes only from its open() and has no empty state to start
    // with. A Collector that openCollector returns has it filled.
    std::optional<kax::ScoreStore> store;
    // Null when import runs without --archive. serve may dereference it because it requires an
    // archive.
    std::unique_ptr<kax::RunChecker> replay;
};

// The caller must have checked --key and --db, which are dereferenced here unasked. The key and
// the archive come before the database, so that a wrong passphrase or a damaged archive leaves no
// new folder or database behind. Each failure but a missing required archive is reported here, and
// the caller only picks the exit status.
std::optional<Collector> openCollector(const Arguments& args, bool archiveRequired) {
    const std::optional<std::string> dbPath = option(args, "--db"), archive = option(args, "--archive");
    kax::Result<kax::LoadedKey> key =
        kax::loadCollectorKey(*option(args, "--key"), option(args, "--passphrase-file"));
    if (!key) {
        std::cerr << "kax-collect: " << key.reason() << "\n";
        return std::nullopt;
    }
    Collector collector{std::move(*key), {}, {}};
    if (archive) {
        auto check = std::make_unique<kax::ReplayCheck>(*archive);
        // A damaged archive would refuse every run as if the run were wrong.
        if (const std::string fault = check->archiveFault(); !fault.empty()) {
            std::cerr << "kax-collect: " << fault << "\n";
            return std::nullopt;
        }
        // Unlike a damaged archive, a missing translation only warns: the other runs can still be
        // replayed.
        if (const std::string fault = check->translationFault(); !fault.empty())
            std::cerr << "kax-collect: warning: " << fault
                      << "; runs played in English are refused until the English translation lies beside "
                         "the archive\n";
        collector.replay = std::move(check);
    } else if (archiveRequired) {
        // No message here, since runServe answers a missing --archive with the usage text before
        // it calls this.
        return std::nullopt;
    }
    if (!makeParentFolder(*dbPath)) return std::nullopt;
    kax::Result<kax::ScoreStore> store =
        kax::ScoreStore::open(*dbPath, kax::ScoreStore::Opening::CreateForImport);
    if (!store) {
        std::cerr << "kax-collect: " << *dbPath << ": " << store.reason() << "\n";
        return std::nullopt;
    }
    collector.store = std::move(*store);
    return collector;
}

// Stores all sources in one transaction: either every accepted mail is committed or, when the
// store fails, none is and the caller can run the same import again. The key, the database and at
// least one source are required; the archive is not.
int runImport(const Arguments& args) {
    const std::optional<std::string> dbPath = option(args, "--db");
    if (!option(args, "--key") || !dbPath || args.operands.empty()) return usage();
    std::optional<Collector> collector = openCollector(args, false);
    if (!collector) return ExitTryLater;
    kax::ScoreStore& store = *collector->store;
    if (kax::Result<> begun = store.begin(); !begun) {
        std::cerr << "kax-collect: " << *dbPath << ": " << begun.reason() << "\n";
        return ExitTryLater;
    }
    // The intake keeps to the store and the replay owned by the collector, so the collector must
    // outlive it. The replay pointer is null without an archive.
    kax::ScoreIntake intake(collector->key.operation, collector->key.id, store, collector->replay.get());
    kax::MailImport import(
        intake, [](const std::string& line) { std::cerr << line << "\n"; }, int64_t(std::time(nullptr)));
    // Turns false when a source cannot be read, but the loop goes on. importSource stands before
    // the && so that it still runs after an earlier source has failed.
    bool sourcesRead = true;
    for (const std::string& source : args.operands) {
        // After a failure of the store nothing will be committed, so reading further sources would
        // be wasted.
        if (import.storeFailed()) break;
        if (source == "-")
            import.importText(readStandardInput(), "standard input");
        else
            sourcesRead = import.importSource(source) && sourcesRead;
    }
    // When the store has failed, commit is not called and a default, successful result takes its
    // place. The message below then speaks only of a failure of commit itself.
    const kax::Result<> committed = import.storeFailed() ? kax::Result<>() : store.commit();
    if (import.storeFailed() || !committed) {
        if (!committed) std::cerr << "kax-collect: " << *dbPath << ": " << committed.reason() << "\n";
        // Needed after a failed commit too, since that can leave the transaction open.
        store.rollback();
        std::cerr << "kax-collect: nothing was stored\n";
        return ExitTryLater;
    }
    const kax::ImportCounts& counts = import.counts();
    // The mails are stored by now; a summary that a script cannot read is still a failed run.
    if (std::printf("imported %d, duplicates %d, rejected %d\n", counts.imported, counts.duplicates,
                    counts.rejected) < 0 ||
        std::fflush(stdout) != 0) {
        std::cerr << "kax-collect: cannot write the summary: " << std::strerror(errno) << "\n";
        return ExitFailed;
    }
    // A source that could not be read makes the run fail although the mails of the others are
    // stored. Importing them again counts them as duplicates, so the command can be repeated.
    // Rejected mails on standard input show only in the counts.
    return sourcesRead ? ExitDone : ExitFailed;
}

// Opens the database without making a missing one, reports a failure under its path and returns
// nothing then. runHtml and runList use it alone; runServe opens this way beside its writing
// store.
std::optional<kax::ScoreStore> openForReading(const std::string& dbPath) {
    kax::Result<kax::ScoreStore> store = kax::ScoreStore::open(dbPath, kax::ScoreStore::Opening::Existing);
    if (!store) {
        std::cerr << "kax-collect: " << dbPath << ": " << store.reason() << "\n";
        return std::nullopt;
    }
    // The store owns its database handle through a unique_ptr and cannot be copied, so it has to
    // be moved out of the result.
    return std::move(*store);
}

std::optional<std::vector<kax::RankedScore>> readRanking(kax::ScoreStore& store, const std::string& dbPath,
                                                         int top, kax::RankingRows which) {
    kax::Result<std::vector<kax::RankedScore>> rows = store.ranking(top, which);
    if (!rows) {
        std::cerr << "kax-collect: " << dbPath << ": " << rows.reason() << "\n";
        return std::nullopt;
    }
    return std::move(*rows);
}

// Checks all arguments before it opens the database, and makes the output folder only once the
// ranking has been read, so a failed query leaves no empty folder behind.
int runHtml(const Arguments& args) {
    const std::optional<std::string> dbPath = option(args, "--db");
    const std::optional<std::string> language = option(args, "--language");
    // 0 asks the ranking for all rows and is what stays without --top.
    int top = 0;
    if (const std::optional<std::string> topText = option(args, "--top")) {
        char* end = nullptr;
        const long value = std::strtol(topText->c_str(), &end, 10);
        // The whole text must be a number from 1 to 100000: "12x" stops at the x and is refused,
        // and so is an empty text. An overflowing number becomes the largest or smallest long and
        // falls outside the range. 0 is refused because it would mean all rows.
        if (end == topText->c_str() || *end != '\0' || value < 1 || value > 100000) return usage();
        top = int(value);
    }
    if (!dbPath || args.operands.size() != 1 || (language && *language != "de" && *language != "en"))
        return usage();
    std::optional<kax::ScoreStore> store = openForReading(*dbPath);
    if (!store) return ExitFailed;
    const std::optional<std::vector<kax::RankedScore>> rows = readRanking(
        *store, *dbPath, top,
        flag(args, "--unverified") ? kax::RankingRows::WithUnverified : kax::RankingRows::Verified);
    if (!rows) return ExitFailed;
    if (!makeParentFolder(args.operands[0])) return ExitFailed;
    // An absent language compares unequal to "en", so German is the default.
    const kax::Result<> written =
        kax::publishLeaderboard(*store, *rows, args.operands[0],
                                language == "en" ? kax::PageLanguage::English : kax::PageLanguage::German,
                                int64_t(std::time(nullptr)));
    if (!written) std::cerr << "kax-collect: " << written.reason() << "\n";
    return written ? ExitDone : ExitFailed;
}

// Prints one line for each ranked player with tabs between place, score, game, name, mail and
// time. A seventh column follows for the reason of the doubt with --doubtful, or for the word
// unverified on such rows otherwise.
int runList(const Arguments& args) {
    const std::optional<std::string> dbPath = option(args, "--db");
    // The two flags ask for different selections of rows, and a ranking takes just one, so
    // together they are refused.
    if (!dbPath || !args.operands.empty() || (flag(args, "--unverified") && flag(args, "--doubtful")))
        return usage();
    std::optional<kax::ScoreStore> store = openForReading(*dbPath);
    if (!store) return ExitFailed;
    const bool doubtful = flag(args, "--doubtful");
    const std::optional<std::vector<kax::RankedScore>> rows =
        readRanking(*store, *dbPath, 0,
                    doubtful                     ? kax::RankingRows::Doubtful
                    : flag(args, "--unverified") ? kax::RankingRows::WithUnverified
                                                 : kax::RankingRows::Verified);
    if (!rows) return ExitFailed;
    // The fields hold no control characters, so tabs and line ends cannot occur inside them.
    for (const kax::RankedScore& row : *rows) {
        std::printf("%d\t%d\t%s\t%s\t%s\t%s", row.place, row.score, row.game.c_str(), row.name.c_str(),
                    row.mail.c_str(), kax::utcText(row.received, false).c_str());
        if (doubtful)
            std::printf("\t%s", row.doubt.c_str());
        else if (row.status == kax::ScoreStatus::Unverified)
            std::printf("\tunverified");
        std::printf("\n");
    }
    // printf may only have filled the buffer; a full disk or a closed pipe can show up first at
    // the flush.
    return std::fflush(stdout) == 0 ? ExitDone : ExitFailed;
}

// "127.0.0.1:8080" (a host and a port 0 to 65535; 0 takes a free one).
std::optional<std::pair<std::string, int>> listenAddress(const std::string& text) {
    // The last colon parts host and port, since an IPv6 address has colons of its own:
    // "[::1]:8080" splits into "[::1]" and "8080". An empty host, as in ":8080", is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    // An empty port, or characters after the number, is refused along with a port out of range.
    if (end == text.c_str() + colon + 1 || *end != '\0' || port < 0 || port > 65535) return std::nullopt;
    std::string host = text.substr(0, colon);
    // The brackets only set an IPv6 address off from its port, so "[::1]" becomes "::1". The
    // length check keeps "[]" from becoming an empty host.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return std::pair{host, int(port)};
}

// Runs the web server until SIGINT or SIGTERM arrives or serving fails. The order matters: the
// signals are blocked before a thread is started, the writing store is opened before the reading
// one, and the port is bound before the stopper thread exists. The objects refer to one another,
// so they are declared from the collector up to the server and destroyed in the opposite order.
int runServe(const Arguments& args) {
    const std::optional<std::string> listen = option(args, "--listen"), dbPath = option(args, "--db"),
                                     language = option(args, "--language");
    const std::optional<std::pair<std::string, int>> address = listen ? listenAddress(*listen) : std::nullopt;
    if (!address || !option(args, "--key") || !dbPath || !option(args, "--archive") ||
        !args.operands.empty() || (language && *language != "de" && *language != "en"))
        return usage();
    kax::ServerSetup setup;
    setup.language = language == "en" ? kax::PageLanguage::English : kax::PageLanguage::German;
    setup.staticFolder = option(args, "--static");
    setup.isolated = flag(args, "--isolated");
    if (setup.staticFolder && !std::filesystem::is_directory(*setup.staticFolder)) {
        std::cerr << "kax-collect: " << *setup.staticFolder << ": not a folder\n";
        return ExitFailed;
    }
    // SIGINT and SIGTERM end the server in order: they wait for a thread of their own.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // A new thread inherits this mask. With both signals blocked throughout, they stay pending
    // until sigwait takes them instead of ending the process at once.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::optional<Collector> collector = openCollector(args, true);
    if (!collector) return ExitTryLater;
    // A second opening that only reads, for the pages. It comes after openCollector because that
    // one makes a missing database and its schema, which this one does not.
    std::optional<kax::ScoreStore> pages = openForReading(*dbPath);
    if (!pages) return ExitTryLater;
    // The server's replays go through these slots instead of straight to the checker, with the
    // number and the wait taken from the setup's limits.
    kax::ReplaySlots slots(*collector->replay, setup.limits.replays, setup.limits.replayWait);
    kax::ScoreIntake intake(collector->key.operation, collector->key.id, *collector->store, &slots);
    kax::ScoreServer server(intake, *pages, setup);
    // Bound before the stopper starts, so that a port in use can return from here with no thread
    // left to join.
    const kax::Result<int> port = server.bind(address->first, address->second);
    if (!port) {
        std::cerr << "kax-collect: " << port.reason() << "\n";
        return ExitFailed;
    }
    std::printf("serving on http://%s:%d/\n", address->first.c_str(), *port);
    // Standard output to a pipe or a file is buffered in full; without the flush, a program
    // waiting for this line would not see it while the server runs.
    std::fflush(stdout);
    // Sleeps in sigwait until one of the two signals comes and then stops the server, which makes
    // serve() below return. An ordinary thread may call stop(), while a signal handler could do
    // very little.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopping, &signal);
        server.stop();
    });
    const bool served = server.serve();
    // Served to its end without a signal (it failed): the stopper is let go with one of its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses the signal set and the server by reference, so it must have ended before
    // they go out of scope.
    stopper.join();
    return served ? ExitDone : ExitFailed;
}

} // namespace

// Finds the command in a table and parses the rest of the line with that command's own options and
// flags. An option of another command, such as --top with list, therefore leads to the usage text.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    // One row of the table: the options that take a value, the flags that do not, and the function
    // that runs the command and returns the exit status.
    struct Command {
        const char* name;
        std::vector<std::string> options, flags;
        int (*run)(const Arguments&);
    };
    const Command commands[] = {
        {"import", {"--key", "--passphrase-file", "--db", "--archive"}, {}, runImport},
        {"html", {"--db", "--top", "--language"}, {"--unverified"}, runHtml},
        {"list", {"--db"}, {"--unverified", "--doubtful"}, runList},
        {"serve",
         {"--listen", "--key", "--passphrase-file", "--db", "--archive", "--static", "--language"},
         {"--isolated"},
         runServe},
    };
    for (const Command& c : commands) {
        if (command != c.name) continue;
        const std::optional<Arguments> args = parseArguments(argc, argv, c.options, c.flags);
        return args ? c.run(*args) : usage();
    }
    return usage();
}
