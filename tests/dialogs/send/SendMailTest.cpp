// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The highscore mail without Qt: the message and its headers, finding and running the sendmail
// program, and the delivery with its report and the file kept when the mail cannot be sent.

#include "dialogs/send/HighscoreDelivery.h"
#include "dialogs/send/MailMessage.h"
#include "dialogs/send/MailTransport.h"
#include "platform/system/Paths.h"
#include "table/HighscoreTable.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kax {
namespace {

namespace fs = std::filesystem;

TEST(MailMessage, OnlyPlainAddressesStandInHeaders) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"highscore@kax-game.de", true},
        {"first.last+tag@mail.example.org", true},
        {"x@localhost", true},
        {"", false},
        {"player", false},
        {"@example.org", false},
        {"player@", false},
        {"player@example.org.", false},
        {".player@example.org", false},
        {"pla..yer@example.org", false},
        {"two words@example.org", false},
        {"Player <player@example.org>", false},
        {"a@example.org,b@example.org", false},
        {"a@example.org\r\nBcc: eve@example.org", false},
        {"a@example.org\nBcc: eve@example.org", false},
        {"\"quoted\"@example.org", false},
        {"a@b@example.org", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainMailAddress(c.text), c.plain) << c.text;
    EXPECT_FALSE(isPlainMailAddress(std::string(250, 'a') + "@b.de"));
}

TEST(MailMessage, DatesAreWrittenInUtc) {
    EXPECT_EQ(mailDate(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    EXPECT_EQ(mailDate(1797622719), "Fri, 18 Dec 2026 19:38:39 +0000");
    EXPECT_EQ(mailDate(951782400), "Tue, 29 Feb 2000 00:00:00 +0000");
}

TEST(MailMessage, IdsAreNewEveryTime) {
    const std::string a = newMessageId(), b = newMessageId();
    EXPECT_NE(a, b);
    EXPECT_TRUE(isPlainMailAddress(a)) << a;
    EXPECT_EQ(a.find('@'), 32u);
}

const char* const Armour = "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\nhQBMA0Xq\n=AbCd\n"
                           "-----END PGP MESSAGE-----\n";

TEST(MailMessage, HeadersThenTheArmouredBody) {
    HighscoreMail mail{"player@example.org", "highscore@kax-game.de", Armour, 0, "0123@host"};
    EXPECT_EQ(formatHighscoreMail(mail), std::string("From: player@example.org\n"
                                                     "To: highscore@kax-game.de\n"
                                                     "Subject: Highscore\n"
                                                     "Date: Thu, 01 Jan 1970 00:00:00 +0000\n"
                                                     "Message-ID: <0123@host>\n"
                                                     "MIME-Version: 1.0\n"
                                                     "Content-Type: text/plain; charset=us-ascii\n"
                                                     "Content-Transfer-Encoding: 7bit\n"
                                                     "\n") +
                                             Armour);
    mail.from.clear(); // the sendmail program then names the sender itself
    EXPECT_EQ(formatHighscoreMail(mail)->rfind("To: highscore@kax-game.de\n", 0), 0u);
}

TEST(MailMessage, RefusesWhatWouldChangeTheHeaders) {
    const HighscoreMail good{"", "highscore@kax-game.de", Armour, 0, "0123@host"};
    std::vector<HighscoreMail> bad(5, good);
    bad[0].to = "highscore@kax-game.de\nBcc: eve@example.org";
    bad[1].from = "Player\r\nBcc: eve@example.org";
    bad[2].messageId = "0123@host>\nX-Extra: 1";
    bad[3].body = "text\r\nwith carriage returns\r\n";
    bad[4].body = "no line end";
    for (const HighscoreMail& mail : bad) EXPECT_FALSE(formatHighscoreMail(mail).has_value());
    EXPECT_TRUE(formatHighscoreMail(good).has_value());
}

TEST(MailMessage, OwnAddressComesFromEmailWhenItIsPlain) {
    setenv("EMAIL", "player@example.org", 1);
    EXPECT_EQ(ownMailAddress(), "player@example.org");
    setenv("EMAIL", "Player <player@example.org>", 1);
    EXPECT_EQ(ownMailAddress(), "");
    unsetenv("EMAIL");
    EXPECT_EQ(ownMailAddress(), "");
}

// A folder of programs for the transport to find.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& path) : path_(path) { fs::create_directories(path); }
    // A shell script; executable unless told otherwise.
    void add(const std::string& name, const std::string& script, bool executable = true) const {
        std::ofstream(path_ + "/" + name) << "#!/bin/sh\n" << script;
        fs::permissions(path_ + "/" + name, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(Sendmail, FoundAlongPathThenTheUsualFolders) {
    TempDir dir;
    ProgramFolder notExecutable(dir.path() + "/a"), folder(dir.path() + "/b"), fallback(dir.path() + "/c");
    fs::create_directories(dir.path() + "/d/sendmail"); // a folder of that name is no program
    notExecutable.add("sendmail", "exit 0\n", false);
    folder.add("sendmail", "exit 0\n");
    fallback.add("sendmail", "exit 0\n");
    const std::string d = dir.path() + "/d";
    EXPECT_EQ(findSendmail({notExecutable.path() + ":" + d + ":" + folder.path(), {fallback.path()}}),
              folder.path() + "/sendmail");
    EXPECT_EQ(findSendmail({notExecutable.path() + "::relative", {d, fallback.path()}}),
              fallback.path() + "/sendmail");
    EXPECT_EQ(findSendmail({"", {}}), "");
}

TEST(Sendmail, GetsTheMessageOnStandardInputAndItsStatusDecides) {
    TempDir dir;
    ProgramFolder folder(dir.path() + "/bin");
    const std::string got = dir.path() + "/got";
    // Records its arguments and input, then exits with the status in the file "status".
    folder.add("sendmail", "printf '%s|' \"$#\" \"$@\" > '" + got + ".args'\ncat > '" + got +
                               ".in'\nexit $(cat '" + dir.path() + "/status')\n");
    SendmailTransport transport({folder.path(), {}});
    const std::string message = "To: x@example.org\nSubject: Highscore\n\n.\nbody; $(touch boom)\n";
    for (const char* status : {"0", "75"}) {
        SCOPED_TRACE(status);
        std::ofstream(dir.path() + "/status") << status;
        const Result<> sent = transport.send(message);
        EXPECT_EQ(sent.ok(), std::string(status) == "0") << sent.reason();
        EXPECT_EQ(slurp(got + ".args"), "2|-t|-i|");
        EXPECT_EQ(slurp(got + ".in"), message);
        if (!sent) {
            EXPECT_NE(sent.reason().find("status 75"), std::string::npos) << sent.reason();
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() + "/boom"));
}

// A sendmail that never ends (a server that does not answer) is ended after the timeout, with what
// it started, and the send fails. The test sees both programs go when the pipe they hold closes.
TEST(Sendmail, AProgramThatHangsIsEndedAfterTheTimeout) {
    TempDir dir;
    ProgramFolder folder(dir.path() + "/bin");
    folder.add("sendmail", "sleep 600 &\nwait\n");
    int held[2];
    ASSERT_EQ(pipe(held), 0); // inherited by the program and its child
    SendmailTransport transport({folder.path(), {}}, std::chrono::milliseconds(200));
    const Result<> sent = transport.send("To: x@example.org\n\nbody\n");
    EXPECT_FALSE(sent);
    EXPECT_NE(sent.reason().find("did not finish"), std::string::npos) << sent.reason();
    close(held[1]);
    char byte;
    EXPECT_EQ(read(held[0], &byte, 1), 0); // end of file: nothing holds the pipe any more
    close(held[0]);
}

TEST(Sendmail, NoProgramIsAFailure) {
    TempDir dir;
    SendmailTransport transport({dir.path(), {dir.path()}});
    const Result<> sent = transport.send("To: x@example.org\n\nbody\n");
    EXPECT_FALSE(sent);
    EXPECT_NE(sent.reason().find("no sendmail program"), std::string::npos);
}

// Takes or refuses every mail and keeps what it was given.
class RecordingTransport final : public MailTransport {
public:
    explicit RecordingTransport(bool accept) : accept_(accept) {}
    Result<> send(const std::string& message) override {
        sent.push_back(message);
        if (accept_) return {};
        return Failure{"refused"};
    }
    std::vector<std::string> sent;

private:
    bool accept_;
};

class Delivery : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg")); }

    DeliveryRequest request(const std::string& recipient = "highscore@kax-game.de") {
        return {
            &archive, recipient, "", {"Spieler", "Name", "name@example.org"}, 4711, dir.path() + "/unsent"};
    }

    StorageArchive archive;
    TempDir dir;
};

TEST_F(Delivery, ASentMailReportsTheArchivesText) {
    RecordingTransport transport(true);
    const DeliveryResult result = deliverHighscore(request(), transport);
    EXPECT_EQ(result.outcome, DeliveryResult::Sent);
    ASSERT_EQ(transport.sent.size(), 1u);
    const std::string& mail = transport.sent[0];
    EXPECT_EQ(mail.rfind("To: highscore@kax-game.de\nSubject: Highscore\n", 0), 0u);
    EXPECT_NE(mail.find("\n\n-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\n"), std::string::npos);
    EXPECT_EQ(deliveryReportUtf8(archive, result),
              "Dein Ergebnis ist unterwegs. Vielen Dank f\xC3\xBCrs Mitspielen!");
    EXPECT_FALSE(fs::exists(dir.path() + "/unsent"));
}

// With its run the mail is multipart: its first part is exactly the text a mail without a run
// holds, its second the run sealed to the same key, as the attachment kax-run.asc; a kept mail holds
// both.
TEST_F(Delivery, TheRunGoesAsASecondPartAndTheKeptMailHoldsBoth) {
    RecordingTransport plain(true);
    deliverHighscore(request(), plain);
    ASSERT_EQ(plain.sent.size(), 1u);
    const std::string plainBody = plain.sent[0].substr(plain.sent[0].find("\n\n") + 2);
    DeliveryRequest withRun = request();
    withRun.run = std::vector<uint8_t>(3000, 'r');
    RecordingTransport refusing(false);
    const DeliveryResult result = deliverHighscore(withRun, refusing);
    ASSERT_EQ(refusing.sent.size(), 1u);
    const std::string& mail = refusing.sent[0];
    EXPECT_NE(mail.find("Content-Type: multipart/mixed"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Content-Type: text/plain; charset=us-ascii; name=\"kax-run.asc\"\n"
                        "Content-Disposition: attachment; filename=\"kax-run.asc\"\n"),
              std::string::npos)
        << mail;
    const size_t firstPart = mail.find("-----BEGIN PGP MESSAGE-----");
    const size_t secondPart = mail.find("-----BEGIN PGP MESSAGE-----", firstPart + 1);
    ASSERT_NE(secondPart, std::string::npos) << mail;
    // The same length of armour as the run-less mail's text (the random session key differs).
    const size_t firstEnd = mail.find("-----END PGP MESSAGE-----", firstPart);
    EXPECT_EQ(firstEnd - firstPart,
              plainBody.find("-----END PGP MESSAGE-----") - plainBody.find("-----BEGIN"));
    ASSERT_TRUE(result.kept) << result.kept.reason();
    EXPECT_EQ(slurp(*result.kept), mail);
}

TEST_F(Delivery, AnUnsentMailIsKeptAndNamed) {
    RecordingTransport transport(false);
    const DeliveryResult result = deliverHighscore(request(), transport);
    EXPECT_EQ(result.outcome, DeliveryResult::NotSent);
    ASSERT_EQ(transport.sent.size(), 1u);
    ASSERT_TRUE(result.kept) << result.kept.reason();
    EXPECT_EQ(result.kept->rfind(dir.path() + "/unsent/highscore-", 0), 0u) << *result.kept;
    EXPECT_EQ(slurp(*result.kept), transport.sent[0]);
    struct stat st {};
    ASSERT_EQ(stat(result.kept->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string report = deliveryReportUtf8(archive, result);
    EXPECT_EQ(report.rfind("Das Ergebnis konnte nicht verschickt werden.", 0), 0u) << report;
    EXPECT_NE(report.find("\n" + *result.kept), std::string::npos) << report;

    // A second failure in the same second keeps its own file.
    const DeliveryResult again = deliverHighscore(request(), transport);
    ASSERT_TRUE(again.kept) << again.kept.reason();
    EXPECT_NE(*again.kept, *result.kept);
    EXPECT_TRUE(fs::exists(*again.kept));
}

TEST_F(Delivery, WithoutKeyNothingIsSent) {
    StorageArchive empty;
    DeliveryRequest noKey = request();
    noKey.archive = &empty;
    RecordingTransport transport(true);
    const DeliveryResult result = deliverHighscore(noKey, transport);
    EXPECT_EQ(result.outcome, DeliveryResult::NotComposed);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_EQ(deliveryReportUtf8(archive, result), "Die Highscore-Mail konnte nicht erstellt werden.");
}

// A recipient that cannot stand in a header as it is: nothing is sent, and the mail is kept without
// a To line, to be addressed by hand.
TEST_F(Delivery, ARefusedRecipientKeepsTheMailUnaddressed) {
    for (const char* recipient :
         {"eve@example.org\nBcc: x@example.org", "a@example.org, b@example.org", "\"Kax\" <a@example.org>"}) {
        SCOPED_TRACE(recipient);
        RecordingTransport transport(true);
        testing::internal::CaptureStderr();
        const DeliveryResult result = deliverHighscore(request(recipient), transport);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.outcome, DeliveryResult::NotSent);
        EXPECT_TRUE(transport.sent.empty());
        EXPECT_NE(said.find("no plain mail address"), std::string::npos) << said;
        ASSERT_TRUE(result.kept) << result.kept.reason();
        const std::string kept = slurp(*result.kept);
        EXPECT_EQ(kept.rfind("Subject: Highscore\n", 0), 0u) << kept;
        EXPECT_EQ(kept.find("To:"), std::string::npos);
        EXPECT_EQ(kept.find("Bcc:"), std::string::npos);
        EXPECT_NE(kept.find("-----BEGIN PGP MESSAGE-----"), std::string::npos);
        EXPECT_NE(deliveryReportUtf8(archive, result).find(*result.kept), std::string::npos);
    }
}

// Neither sent nor kept (the data folder cannot be made): the box and standard error say why, so
// the player knows the mail is gone.
TEST_F(Delivery, AMailThatCannotBeKeptEitherSaysWhy) {
    std::ofstream(dir.path() + "/file") << "x";
    DeliveryRequest r = request();
    r.unsentFolder = dir.path() + "/file/kax";
    RecordingTransport transport(false);
    testing::internal::CaptureStderr();
    const DeliveryResult result = deliverHighscore(r, transport);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, DeliveryResult::NotSent);
    EXPECT_FALSE(result.kept);
    EXPECT_NE(said.find("refused"), std::string::npos) << said; // why it was not sent
    EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
    const std::string report = deliveryReportUtf8(archive, result);
    EXPECT_NE(report.find("konnte auch nicht gespeichert werden"), std::string::npos) << report;
    EXPECT_NE(report.find(dir.path() + "/file/kax"), std::string::npos) << report;
    EXPECT_NE(report.find("Not a directory"), std::string::npos) << report;
}

// No sendmail program anywhere: the player sees the failure text with the file that keeps the mail
// in the user's data folder.
TEST_F(Delivery, WithoutAnyMailProgramTheMailWaitsInTheDataFolder) {
    const std::string before = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (dir.path() + "/data").c_str(), 1);
    const std::string empty = dir.path() + "/nothing";
    fs::create_directories(empty);
    SendmailTransport transport({empty, {empty}});
    DeliveryRequest r = request();
    r.unsentFolder = dataDirectory();
    const DeliveryResult result = deliverHighscore(r, transport);
    setenv("XDG_DATA_HOME", before.c_str(), 1);
    EXPECT_EQ(result.outcome, DeliveryResult::NotSent);
    ASSERT_TRUE(result.kept) << result.kept.reason();
    EXPECT_EQ(result.kept->rfind(dir.path() + "/data/kax/highscore-", 0), 0u) << *result.kept;
    EXPECT_EQ(slurp(*result.kept).rfind("To: highscore@kax-game.de\n", 0), 0u);
    EXPECT_NE(deliveryReportUtf8(archive, result).find(*result.kept), std::string::npos);
}

// The score mailed is the player's own best: the best verified row that has a run. The default
// rows, which nobody played, are never sent, so a fresh install has nothing to send.
TEST(ScoreToSend, TheBestVerifiedRowWithARun) {
    TempDir dir;
    const std::string runs = dir.path() + "/runs";
    Settings settings;
    EXPECT_FALSE(scoreToSend(settings, runs)) << "a fresh install";
    HighscoreTable table;
    auto name = [&](int32_t score, const char* who) {
        const int place = table.insertScore(score);
        table.entry(place).setName(who);
        table.confirmEntry(place);
    };
    name(1000, "Own");
    name(2000, "Other"); // a row of another game, without its run
    name(3000, "Edited");
    const RunStore store(runs);
    fs::create_directories(runs);
    for (int i = 0; i < HighscoreTableEntries; ++i)
        if (table.entry(i).name() == "Own" || table.entry(i).name() == "Edited")
            std::ofstream(store.fileOf(table.entry(i))) << "run of " << table.entry(i).name();
    for (int i = 0; i < HighscoreTableEntries; ++i)
        if (table.entry(i).name() == "Edited") table.entry(i).setChecksum(table.entry(i).checksum() ^ 1);
    const auto bytes = table.rawBytes();
    settings.highscoreRows.assign(bytes.begin(), bytes.end());
    const std::optional<RowRun> own = scoreToSend(settings, runs);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->row.name(), "Own");
    EXPECT_EQ(own->row.score(), 1000);
    EXPECT_EQ(std::string(own->run.begin(), own->run.end()), "run of Own");
}

} // namespace
} // namespace kax
