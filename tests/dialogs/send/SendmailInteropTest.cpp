// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real road of a highscore mail: the delivery hands it to msmtp as the sendmail program, msmtp
// speaks SMTP to a server on loopback (aiosmtpd, started and stopped here), and the collector's
// gpg1 decrypts what arrived with a key from hiscore-keygen, whose Data.txt is packed into the
// archive the delivery reads; kax-collect imports it.

#include "dialogs/send/HighscoreDelivery.h"
#include "tests/support/Eventually.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kax {
namespace {

namespace fs = std::filesystem;

const std::string Python = "/usr/bin/python3"; // Debian's, which has python3-aiosmtpd
const std::string Msmtp = "/usr/bin/msmtp";

// A port on 127.0.0.1 that nothing listens on now.
int freeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// The SMTP sink for the length of a test: it runs while its standard input is open.
class SmtpSink {
public:
    SmtpSink(int port, const std::string& folder) : folder_(folder) {
        int input[2];
        if (pipe2(input, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        const std::string log = folder + "/sink.log",
                          script = std::string(KAX_SOURCE_DIR) + "/tests/dialogs/send/fixtures/smtp-sink.py";
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const std::string portText = std::to_string(port);
        std::vector<char*> argv = {const_cast<char*>(Python.c_str()), const_cast<char*>(script.c_str()),
                                   const_cast<char*>(portText.c_str()), const_cast<char*>(folder.c_str()),
                                   nullptr};
        if (posix_spawn(&pid_, Python.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        input_ = input[1];
    }
    ~SmtpSink() { stop(); }

    // Whether it listens; false when it ended first.
    bool ready() const {
        bool ended = pid_ <= 0;
        const bool listens = eventually([&] {
            ended = ended || waitpid(pid_, nullptr, WNOHANG) != 0;
            return ended || fs::exists(folder_ + "/ready");
        });
        return listens && !ended;
    }

    // Closes its input and waits for it to end; one that never does is ended by force.
    void stop() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        if (pid_ <= 0) return;
        if (!eventually([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; })) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    std::string log() const { return slurp(folder_ + "/sink.log"); }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int input_ = -1;
};

struct ReceivedMail {
    std::vector<std::string> headerNames;
    std::string header(const std::string& name) const {
        for (size_t i = 0; i < headerNames.size(); ++i)
            if (headerNames[i] == name) return headerValues[i];
        return {};
    }
    std::vector<std::string> headerValues;
    std::string body; // with LF line ends
};

// Splits a mail as it came over SMTP (CRLF line ends) into its header fields and its body.
ReceivedMail parseMail(std::string data) {
    for (size_t at = data.find("\r\n"); at != std::string::npos; at = data.find("\r\n", at))
        data.replace(at, 2, "\n");
    ReceivedMail mail;
    const size_t end = data.find("\n\n");
    std::istringstream head(data.substr(0, end));
    for (std::string line; std::getline(head, line);) {
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            mail.headerValues.back() += line; // a folded continuation
            continue;
        }
        const size_t colon = line.find(':');
        mail.headerNames.push_back(line.substr(0, colon));
        mail.headerValues.push_back(colon == std::string::npos ? "" : line.substr(colon + 2));
    }
    mail.body = end == std::string::npos ? "" : data.substr(end + 2);
    return mail;
}

class SendmailInterop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& program : {Msmtp, std::string("/usr/bin/gpg1")})
            if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not installed";
        if (runProgram({Python, "-c", "import aiosmtpd"}, dir.path()).status != 0)
            GTEST_SKIP() << "python3-aiosmtpd is not installed";

        // The collector's key, and an archive with its Data.txt and the game's texts.
        const std::string key = dir.path() + "/key";
        ProgramRun made = runProgram(
            {std::string(KAX_BIN_DIR) + "/hiscore-keygen", key, "--no-passphrase", "--bits", "768"},
            dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string content = dir.path() + "/content";
        fs::create_directories(content);
        fs::copy_file(key + "/Data.txt", content + "/Data.txt");
        for (const char* text : {"highscore.txt", "HiScoreSend.txt", "HiScoreSendFailed.txt"})
            fs::copy_file(std::string(KAX_SOURCE_DIR) + "/content/archive/" + text, content + "/" + text);
        ProgramRun packed = runProgram(
            {std::string(KAX_BIN_DIR) + "/stgpack", "create", dir.path() + "/kax.stg", content}, dir.path());
        ASSERT_EQ(packed.status, 0) << packed.err;
        ASSERT_TRUE(archive.open(dir.path() + "/kax.stg"));

        gnupg = dir.path() + "/gnupg";
        fs::create_directory(gnupg);
        fs::permissions(gnupg, fs::perms::owner_all);
        ProgramRun imported = gpg({"--import", key + "/secret.pgp"});
        ASSERT_EQ(imported.status, 0) << imported.err;

        // msmtp as the sendmail program, speaking to the sink.
        port = freeLoopbackPort();
        ASSERT_GT(port, 0);
        const std::string config = dir.path() + "/msmtprc";
        std::ofstream(config) << "account default\nhost 127.0.0.1\nport " << port
                              << "\nauth off\ntls off\nfrom player@example.org\n";
        fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
        bin = dir.path() + "/bin";
        fs::create_directories(bin);
        std::ofstream(bin + "/sendmail")
            << "#!/bin/sh\nexec " << Msmtp << " --file='" << config << "' \"$@\"\n";
        fs::permissions(bin + "/sendmail", fs::perms::owner_all);
        mails = dir.path() + "/mails";
        fs::create_directories(mails);
    }

    ProgramRun gpg(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"gpg1", "--homedir", gnupg, "--batch", "--no-tty", "--allow-non-selfsigned-uid"});
        return runProgram(args, dir.path());
    }

    // What gpg1 reads from a mail's body.
    ProgramRun decrypt(const std::string& body) {
        const std::string message = dir.path() + "/message.asc";
        std::ofstream(message, std::ios::binary) << body;
        return gpg({"--decrypt", message});
    }

    TempDir dir;
    StorageArchive archive;
    std::string gnupg, bin, mails;
    int port = -1;
};

// Each delivery arrives as exactly one mail to the recipient alone, with our headers only: text
// the player typed, line breaks and "Bcc:" lines included, travels inside the encrypted body.
TEST_F(SendmailInterop, TheCollectorReadsTheFourFieldsAndNothingTypedBecomesAHeader) {
    SmtpSink sink(port, mails);
    ASSERT_TRUE(sink.ready()) << sink.log();
    struct Case {
        const char* what;
        HighscoreFields fields;
    } cases[] = {
        {"plain", {"Ace", "Anna Schmidt", "anna@example.org"}},
        {"injected",
         {"Ace\nX-Injected: 1", "Eve\r\nBcc: eve@example.org\r\n", "eve@example.org\r\nCc: x@example.org"}},
    };
    const std::vector<std::string> ourHeaders = {
        "From",       "To",           "Subject",      "Date",
        "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        SendmailTransport transport({bin, {}});
        const DeliveryResult result = deliverHighscore(
            {&archive, "collector@example.org", "player@example.org", c.fields, 4711, dir.path() + "/unsent"},
            transport);
        ASSERT_EQ(result.outcome, DeliveryResult::Sent) << sink.log();

        const std::string stem = mails + "/mail-" + std::to_string(number);
        EXPECT_EQ(slurp(stem + ".rcpt"), "collector@example.org\n");
        const ReceivedMail mail = parseMail(slurp(stem + ".eml"));
        EXPECT_EQ(mail.headerNames, ourHeaders);
        EXPECT_EQ(mail.header("From"), "player@example.org");
        EXPECT_EQ(mail.header("To"), "collector@example.org");
        EXPECT_EQ(mail.header("Subject"), "Highscore");
        EXPECT_EQ(mail.header("Content-Type"), "text/plain; charset=us-ascii");
        ProgramRun read = decrypt(mail.body);
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.fields.game + "\r\n" + c.fields.name + "\r\n" + c.fields.mail + "\r\n4711");
    }
    sink.stop();
    int received = 0;
    for (const auto& entry : fs::directory_iterator(mails)) received += entry.path().extension() == ".eml";
    EXPECT_EQ(received, 2);
    EXPECT_FALSE(fs::exists(dir.path() + "/unsent"));

    // The collector takes the plain one as it came over SMTP and refuses the one whose fields hold
    // line breaks.
    const std::string collect = std::string(KAX_BIN_DIR) + "/kax-collect";
    ProgramRun imported =
        runProgram({collect, "import", "--key", dir.path() + "/key/secret.pgp", "--db",
                    dir.path() + "/scores.sqlite", mails + "/mail-1.eml", mails + "/mail-2.eml"},
                   dir.path());
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 1, duplicates 0, rejected 1\n");
    EXPECT_NE(imported.err.find(mails + "/mail-2.eml: "), std::string::npos) << imported.err;
    // Without a run it is kept unverified.
    ProgramRun listed =
        runProgram({collect, "list", "--db", dir.path() + "/scores.sqlite", "--unverified"}, dir.path());
    EXPECT_EQ(listed.out.rfind("1\t4711\tAce\tAnna Schmidt\tanna@example.org\t", 0), 0u) << listed.out;
}

// A server that refuses makes msmtp fail: the mail is kept, and reading the kept file with the
// sendmail program later sends it.
TEST_F(SendmailInterop, AMailThatCouldNotGoOutCanBeSentFromItsFileLater) {
    SendmailTransport transport({bin, {}});
    const DeliveryResult result = deliverHighscore({&archive,
                                                    "collector@example.org",
                                                    "",
                                                    {"Ace", "Anna", "anna@example.org"},
                                                    99,
                                                    dir.path() + "/unsent"},
                                                   transport); // nothing listens yet
    ASSERT_EQ(result.outcome, DeliveryResult::NotSent);
    ASSERT_TRUE(result.kept) << result.kept.reason();
    ASSERT_TRUE(fs::exists(*result.kept));

    SmtpSink sink(port, mails);
    ASSERT_TRUE(sink.ready()) << sink.log();
    const std::string resend = "exec " + bin + "/sendmail -t -i < '" + *result.kept + "'";
    EXPECT_EQ(runProgram({"/bin/sh", "-c", resend}, dir.path()).status, 0);
    const ReceivedMail mail = parseMail(slurp(mails + "/mail-1.eml"));
    EXPECT_EQ(mail.header("To"), "collector@example.org");
    EXPECT_EQ(mail.header("From"), "player@example.org"); // msmtp names the sender itself
    EXPECT_EQ(decrypt(mail.body).out, "Ace\r\nAnna\r\nanna@example.org\r\n99");
}

} // namespace
} // namespace kax
