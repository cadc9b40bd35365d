// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs checked by replaying them: games played in-process by an aim bot and by a gliding hand are
// accepted with their scores and refused with any other; the bot's aim is doubtful and the hand's
// is not; the project's recorded games are judged the same way (their figures are printed). Then
// the whole way of a mail: hiscore-compose writes mails with runs, kax-collect import --archive
// accepts the true one as verified and refuses a changed score, changed inputs and a run taken from
// another player with their reasons, html and serve publish the run as champion.dem without the
// player's own table, and it replays to its score so; serve takes a run over HTTP and refuses a
// taken one too.

#include "table/HighscoreTable.h"
#include "tests/collector/PlayedGames.h"
#include "tests/support/RunProgram.h"
#include "tools/collector/AimJudge.h"
#include "tools/collector/ReplayCheck.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kax {
namespace {

const std::string Bin = KAX_BIN_DIR;
const std::string Collect = Bin + "/kax-collect";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string figuresText(const AimFigures& f) {
    return std::to_string(f.shots) + " shots, " + std::to_string(f.hits) + " hits, " +
           std::to_string(f.quickHits) + " aimed within 100 ms, median aim " + std::to_string(f.medianAimMs) +
           " ms";
}

// The aim figures of a run's replay, printed for the record.
AimFigures judged(const std::string& what, const std::vector<uint8_t>& run, std::string& doubt) {
    AimJudge judge;
    const Result<ReplayedRun> result = replayRun(run, BuiltArchive, {}, &judge);
    EXPECT_TRUE(result) << what << ": " << result.reason();
    doubt = judge.doubt();
    std::cout << what << ": score " << (result ? result->score : 0) << ", " << figuresText(judge.figures())
              << (doubt.empty() ? ", not doubtful" : ", doubtful") << "\n";
    return judge.figures();
}

class RunCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bot = playGame(aimBot);
        hand = playGame(aimingHand());
    }
    static inline PlayedGame bot, hand;
    TempDir dir;
};

TEST_F(RunCheck, AcceptsARunWithItsScoreOnlyAndDoubtsTheBotsAim) {
    ASSERT_FALSE(bot.run.empty());
    ASSERT_FALSE(hand.run.empty());
    ASSERT_GT(bot.score, 0);
    ReplayCheck check(BuiltArchive);
    for (const PlayedGame* game : {&bot, &hand}) {
        const RunVerdict verdict = check.check(game->run, game->score);
        EXPECT_TRUE(verdict.accepted) << verdict.accepted.reason();
        const RunVerdict claimed = check.check(game->run, game->score + 10);
        EXPECT_FALSE(claimed.accepted);
        EXPECT_NE(claimed.accepted.reason().find("ends with " + std::to_string(game->score) + " points"),
                  std::string::npos)
            << claimed.accepted.reason();
    }
    std::string doubt;
    const AimFigures botAim = judged("aim bot", bot.run, doubt);
    EXPECT_NE(doubt, "");
    const RunVerdict again = check.check(bot.run, bot.score);
    ASSERT_TRUE(again.accepted) << again.accepted.reason();
    EXPECT_EQ(again.accepted->doubt, doubt);
    EXPECT_GE(botAim.hits, AimJudgeMinimumHits);
    const AimFigures handAim = judged("gliding hand", hand.run, doubt);
    EXPECT_EQ(doubt, "");
    EXPECT_GE(handAim.hits, AimJudgeMinimumHits);
    EXPECT_GE(handAim.medianAimMs, AimJudgeQuickMs);

    const RunVerdict noRun = check.check(std::vector<uint8_t>{1, 2, 3}, 0);
    EXPECT_FALSE(noRun.accepted);
    EXPECT_NE(noRun.accepted.reason().find("the run is refused"), std::string::npos)
        << noRun.accepted.reason();
}

// The project's own recorded games judged: the end-to-end game played through the game to take its
// run, the idle hub's demo (a game from its first frame, stopped before its end) made a run.
TEST_F(RunCheck, JudgesTheRecordedGames) {
    const PlayedGame recorded = playDemo(std::string(KAX_SOURCE_DIR) + "/tests/e2e/data/game.dem");
    ASSERT_FALSE(recorded.run.empty());
    std::string doubt;
    judged("tests/e2e/data/game.dem", recorded.run, doubt);
    judged("content/attract/kax-attract.dem",
           asRun(std::string(KAX_SOURCE_DIR) + "/content/attract/kax-attract.dem", BuiltArchive, 20000),
           doubt);
}

// The mail's whole way through the tools.
TEST_F(RunCheck, TheCollectorVerifiesMailedRunsAndRefusesChangedOnes) {
    ASSERT_EQ(runProgram({Bin + "/hiscore-keygen", dir.path() + "/key", "--no-passphrase", "--bits", "768"},
                         dir.path())
                  .status,
              0);
    // The competition's archive: the built one with the collector's key.
    const std::string content = dir.path() + "/content", archive = dir.path() + "/kax.stg";
    for (const std::string& file :
         linesOf(runProgram({Bin + "/stgpack", "list", BuiltArchive}, dir.path()).out)) {
        const std::string name = file.substr(0, file.find('\t'));
        std::filesystem::create_directories(std::filesystem::path(content + "/" + name).parent_path());
        std::ofstream(content + "/" + name, std::ios::binary)
            << runProgram({Bin + "/stgpack", "cat", BuiltArchive, name}, dir.path()).out;
    }
    std::filesystem::copy_file(dir.path() + "/key/Data.txt", content + "/Data.txt",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(runProgram({Bin + "/stgpack", "create", archive, content}, dir.path()).status, 0);

    // The bot's run, and the same with its shots a frame later: its inputs changed.
    writeBytes(dir.path() + "/bot.dem", bot.run);
    std::vector<uint8_t> moved;
    {
        DemoReader reader;
        ASSERT_TRUE(reader.openBytes(bot.run, "bot"));
        DemoWriter writer;
        writer.openInMemory(reader.start());
        std::vector<WindowEvent> late;
        for (DemoFrame frame; reader.nextFrame(frame);) {
            for (const WindowEvent& e : late) writer.event(e);
            late.clear();
            for (const DemoItem& item : frame.items) {
                const bool button = !item.isState && (item.event.type == WindowEvent::MouseButtonDown ||
                                                      item.event.type == WindowEvent::MouseButtonUp);
                if (button)
                    late.push_back(item.event);
                else
                    copyItem(item, writer);
            }
            writer.endFrame(frame.elapsedMs);
        }
        writer.close();
        moved = writer.bytes();
    }
    writeBytes(dir.path() + "/moved.dem", moved);
    const std::string maildir = dir.path() + "/Maildir";
    for (const char* sub : {"new", "cur", "tmp"}) std::filesystem::create_directories(maildir + "/" + sub);
    // A mail named file from the player game, with a run named as the game names a row's run.
    auto mail = [&](const std::string& file, const std::string& game, const std::vector<uint8_t>& run,
                    const std::string& runName, int32_t score) {
        const std::string runFile = dir.path() + "/" + file + ".dem";
        writeBytes(runFile, demoWithName(run, runName));
        ProgramRun made = runProgram({Bin + "/hiscore-compose", "--run", runFile, "--to", "c@example.org",
                                      dir.path() + "/key/Data.txt", game, "Name " + game,
                                      game + "@example.org", std::to_string(score)},
                                     dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        std::ofstream(maildir + "/new/" + file, std::ios::binary) << made.out;
    };
    // The bot's run as its player's game keeps it: its start holds their machine's table, which
    // names someone else too.
    std::vector<uint8_t> botAtHome;
    {
        DemoReader reader;
        ASSERT_TRUE(reader.openBytes(bot.run, "bot"));
        DemoStart start = reader.start();
        HighscoreTable table;
        ASSERT_TRUE(table.setRawBytes(start.highscoreRows));
        table.entry(9).setName("Neighbour");
        table.confirmEntry(9);
        const auto rows = table.rawBytes();
        start.highscoreRows.assign(rows.begin(), rows.end());
        DemoWriter writer;
        writer.openInMemory(start);
        copyFrames(reader, writer);
        writer.close();
        botAtHome = writer.bytes();
    }
    mail("1-Bot", "1-Bot", botAtHome, "1-Bot", bot.score);
    mail("2-Claim", "2-Claim", bot.run, "2-Claim", bot.score + 100);
    mail("3-Moved", "3-Moved", moved, "3-Moved", bot.score);
    // The published run taken by another player: renamed as theirs, with another table in its start
    // and frames after its game's end, which change nothing in the game; sent again by its own
    // player; sent under a name other than the run's.
    std::vector<uint8_t> taken;
    {
        DemoReader reader;
        ASSERT_TRUE(reader.openBytes(withQuietEnd(dir.path() + "/bot.dem", 2000), "bot"));
        DemoStart start = reader.start();
        ASSERT_FALSE(start.highscoreRows.empty());
        start.highscoreRows.clear();
        DemoWriter writer;
        writer.openInMemory(start);
        copyFrames(reader, writer);
        writer.close();
        taken = writer.bytes();
    }
    mail("4-Thief", "4-Thief", taken, "4-Thief", bot.score);
    mail("5-Again", "1-Bot", bot.run, "1-Bot", bot.score);
    mail("6-Other", "6-Other", bot.run, "1-Bot", bot.score);
    const std::string db = dir.path() + "/db/scores.sqlite";
    // A damaged archive is the organiser's to mend: nothing is judged by it, and the mails stay to
    // be imported again.
    const std::string cut = dir.path() + "/cut.stg";
    std::filesystem::copy_file(archive, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(archive) / 2);
    const ProgramRun damaged = runProgram(
        {Collect, "import", "--key", dir.path() + "/key/secret.pgp", "--db", db, "--archive", cut, maildir},
        dir.path());
    EXPECT_EQ(damaged.status, 75) << damaged.out << damaged.err;
    EXPECT_EQ(damaged.err,
              "kax-collect: " + cut + ": damaged: its directory names more than the file holds\n");
    ProgramRun imported = runProgram({Collect, "import", "--key", dir.path() + "/key/secret.pgp", "--db", db,
                                      "--archive", archive, maildir},
                                     dir.path());
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 1, duplicates 1, rejected 4\n");
    // The archive has no English translation beside it: said once, before the mails.
    const std::string noTranslation = "kax-collect: warning: " + dir.path() + "/kax-en.stg: ";
    EXPECT_EQ(imported.err.rfind(noTranslation, 0), 0u) << imported.err;
    EXPECT_EQ(imported.err.find(noTranslation, 1), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("1-Bot: verified, and marked doubtful"), std::string::npos) << imported.err;
    EXPECT_NE(
        imported.err.find("2-Claim: the run's replay ends with " + std::to_string(bot.score) + " points"),
        std::string::npos)
        << imported.err;
    // Shots a frame later score otherwise, or land on a score that adds time, so that the run ends
    // before its longer game does: refused either way.
    EXPECT_TRUE(imported.err.find("3-Moved: the run's replay ends with") != std::string::npos ||
                imported.err.find("3-Moved: the run is refused: the run stops before its game ends") !=
                    std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("4-Thief: the run is another player's: its game is stored already for them"),
              std::string::npos)
        << imported.err;
    EXPECT_EQ(imported.err.find("5-Again"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("6-Other: the run is another player's: it was played as \"1-Bot\", not as "
                                "\"6-Other\""),
              std::string::npos)
        << imported.err;
    EXPECT_EQ(runProgram({Collect, "list", "--db", db}, dir.path())
                  .out.substr(0, 2 + std::to_string(bot.score).size()),
              "1\t" + std::to_string(bot.score));
    EXPECT_NE(
        runProgram({Collect, "list", "--db", db, "--doubtful"}, dir.path()).out.find("hits of a new target"),
        std::string::npos);
    // The page's folder is made as the database's is.
    ASSERT_EQ(
        runProgram({Collect, "html", "--db", db, dir.path() + "/www/kax/index.html"}, dir.path()).status, 0);
    // A page named where a FIFO stands puts no run beside it.
    const std::string fifoFolder = dir.path() + "/fifo", fifo = fifoFolder + "/index.html";
    std::filesystem::create_directories(fifoFolder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(runProgram({Collect, "html", "--db", db, fifo}, dir.path()).status, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fifoFolder), {}), 1);
    // Published without the neighbour's name, it replays to its score all the same.
    std::ifstream championFile(dir.path() + "/www/kax/champion.dem", std::ios::binary);
    const std::vector<uint8_t> champion(std::istreambuf_iterator<char>(championFile), {});
    EXPECT_EQ(champion, demoWithDefaultTable(demoWithName(botAtHome, "1-Bot")));
    const std::string neighbour = "Neighbour";
    EXPECT_EQ(std::search(champion.begin(), champion.end(), neighbour.begin(), neighbour.end()),
              champion.end());
    const RunVerdict replayed = ReplayCheck(archive).check(champion, bot.score);
    EXPECT_TRUE(replayed.accepted) << replayed.accepted.reason();

    // The web: serve on an ephemeral port, the hand's run posted, then SIGTERM ends it.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(Collect.c_str(), Collect.c_str(), "serve", "--listen", "127.0.0.1:0", "--key",
              (dir.path() + "/key/secret.pgp").c_str(), "--db", db.c_str(), "--archive", archive.c_str(),
              nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string said;
    for (char c; said.find('\n') == std::string::npos && read(pipeEnds[0], &c, 1) == 1;) said += c;
    close(pipeEnds[0]);
    const size_t colon = said.rfind(':');
    ASSERT_NE(colon, std::string::npos) << said;
    const int port = std::atoi(said.c_str() + colon + 1);
    ASSERT_GT(port, 0) << said;
    // The server hands out the same run as the page's folder holds.
    {
        httplib::Client fetching("127.0.0.1", port);
        const httplib::Result served = fetching.Get("/champion.dem");
        ASSERT_TRUE(served);
        EXPECT_EQ(served->body, std::string(champion.begin(), champion.end()));
    }
    // A submission: the score's message and the run's, as the page posts them.
    auto submission = [&](const std::string& game, const std::vector<uint8_t>& run, int32_t score) {
        const std::string runFile = dir.path() + "/" + game + ".dem";
        writeBytes(runFile, demoWithName(run, game));
        const std::vector<std::string> fields = {dir.path() + "/key/Data.txt", game, "Name " + game,
                                                 game + "@example.org", std::to_string(score)};
        std::vector<std::string> compose = {Bin + "/hiscore-compose"},
                                 withRun = {Bin + "/hiscore-compose", "--run", runFile};
        compose.insert(compose.end(), fields.begin(), fields.end());
        withRun.insert(withRun.end(), fields.begin(), fields.end());
        const std::string sent = runProgram(withRun, dir.path()).out;
        const size_t second = sent.find("-----BEGIN PGP MESSAGE-----", sent.find("kax-run.asc"));
        const std::string sealed =
            sent.substr(second, sent.find("-----END PGP MESSAGE-----\n", second) + 26 - second);
        return nlohmann::json{{"message", runProgram(compose, dir.path()).out}, {"run", sealed}}.dump();
    };
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(60));
    const httplib::Result posted =
        client.Post("/submit", submission("Hand", hand.run, hand.score), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200) << posted->body;
    const nlohmann::json answer = nlohmann::json::parse(posted->body, nullptr, false);
    EXPECT_EQ(answer.value("status", ""), "verified") << posted->body;
    EXPECT_EQ(answer.value("score", 0), hand.score);
    EXPECT_FALSE(answer.contains("doubtful")) << posted->body;
    // The mailed run taken over the web is refused as it is by mail.
    const httplib::Result stolen =
        client.Post("/submit", submission("Web-Thief", bot.run, bot.score), "application/json");
    ASSERT_TRUE(stolen);
    EXPECT_EQ(stolen->status, 422) << stolen->body;
    EXPECT_NE(stolen->body.find("another player's"), std::string::npos) << stolen->body;
    kill(server, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(server, &status, 0), server);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Mail and web in one database.
    EXPECT_EQ(linesOf(runProgram({Collect, "list", "--db", db}, dir.path()).out).size(), 2u);
}

} // namespace
} // namespace kax
