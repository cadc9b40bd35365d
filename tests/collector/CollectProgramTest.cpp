// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-collect on a whole competition: a Maildir with mails from hiscore-compose and from the game's
// own send path, beside a duplicate, a tampered, a foreign-key, a cut-off, a junk and a markup-name
// mail; the re-import; the other sources; the list and the page, which a real browser shows with
// the best player on top; and gpg1, which reads the same messages as we do.

#include "dialogs/send/HighscoreDelivery.h"
#include "pgp/Armour.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/collector/HighscoreReader.h"
#include "tools/hiscore/CollectorKey.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

namespace kax {
namespace {

namespace fs = std::filesystem;

// Runs kax-collect and its neighbour tools as separate processes and checks their exit status,
// output, score list and page. The Competition fixture prepares a collector key, a foreign key and
// an empty Maildir; its helpers make messages with hiscore-compose or with the game's delivery
// code and drop them in as files. fillMaildir lays down the shared set of mails, whose numbers and
// order the expectations depend on, so a mail added there changes counts elsewhere. Imports into
// the fixture's database build on one another, so their order decides what is new and what is a
// duplicate.
const std::string Bin = KAX_BIN_DIR;
// Objects in one source file are initialised in the order of their definitions, so Bin has to stay
// above this line.
const std::string Collect = Bin + "/kax-collect";

// Keeps what the game would hand to the sendmail program.
class KeptTransport final : public MailTransport {
public:
    // The empty result means success, which lets fromTheGame expect the outcome Sent. The message
    // is copied because the reference belongs to the caller.
    Result<> send(const std::string& message) override {
        sent.push_back(message);
        return {};
    }
    std::vector<std::string> sent;
};

// Expects bare line feeds: a text that already has CRLF would come out with two carriage returns
// before each line feed.
std::string withCrlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// A line feed at the very end adds no empty entry, so back() is the last line printed. A text with
// nothing in it gives an empty vector, on which back() must not be called.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Competition : public ::testing::Test {
protected:
    void SetUp() override {
        // Two independent key pairs: messages made with key/Data.txt can be opened with
        // key/secret.pgp, those made with other/Data.txt cannot.
        for (const char* name : {"key", "other"}) {
            ProgramRun made = runProgram(
                {Bin + "/hiscore-keygen", dir.path() + "/" + name, "--no-passphrase", "--bits", "768"},
                dir.path());
            // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test
            // goes on without its keys.
            ASSERT_EQ(made.status, 0) << made.err;
        }
        key = dir.path() + "/key/secret.pgp";
        db = dir.path() + "/scores.sqlite";
        maildir = dir.path() + "/Maildir";
        for (const char* sub : {"new", "cur", "tmp"}) fs::create_directories(maildir + "/" + sub);
    }

    // The armoured message hiscore-compose makes for a key folder; each game name is another player.
    std::string composed(const std::string& keyDir, const std::string& game, const std::string& score) {
        // Data.txt of the chosen folder decides whose key can read the message. The output is the
        // bare armour; mail() puts headers around it where a real mail is wanted.
        ProgramRun run = runProgram({Bin + "/hiscore-compose", dir.path() + "/" + keyDir + "/Data.txt", game,
                                     "Spieler " + game, "p@example.org", score},
                                    dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    // The minute is added to 10, so 0 gives 19:10 and 31 gives 19:41; it must stay within 0 to 49
    // for a valid time. This Received time is what the list is expected to show.
    static std::string mail(const std::string& id, const std::string& body, int minute) {
        return "Received: from mx by collector; Fri, 18 Dec 2026 19:" + std::to_string(10 + minute) +
               ":00 +0000\nFrom: Player <p@example.org>\nTo: highscore@example.org\nSubject: Highscore\n"
               "Message-ID: <" +
               id + "@example.org>\n\n" + body;
    }
    // The mail the game's send path gives the sendmail program, with the archive's key record.
    std::string fromTheGame(const HighscoreFields& fields, uint32_t score) {
        const std::string content = dir.path() + "/content";
        // The archive is packed on the first call in a test and reused after that: Bob's mail
        // creates it, Carl's finds it.
        if (!fs::exists(dir.path() + "/kax.stg")) {
            fs::create_directories(content);
            // The collector's own key record goes into the archive, so what the game encrypts can
            // be opened with key/secret.pgp.
            fs::copy_file(dir.path() + "/key/Data.txt", content + "/Data.txt");
            ProgramRun packed =
                runProgram({Bin + "/stgpack", "create", dir.path() + "/kax.stg", content}, dir.path());
            EXPECT_EQ(packed.status, 0) << packed.err;
        }
        StorageArchive archive;
        EXPECT_TRUE(archive.open(dir.path() + "/kax.stg"));
        KeptTransport transport;
        const DeliveryResult result = deliverHighscore(
            {&archive, "highscore@example.org", fields.mail, fields, score, dir.path() + "/unsent"},
            transport);
        EXPECT_EQ(result.outcome, DeliveryResult::Sent);
        // The guard keeps a delivery that sent nothing from indexing an empty vector; the failed
        // expectation above has reported it by then.
        return transport.sent.empty() ? "" : transport.sent[0];
    }
    void put(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a collector is started on it.
        std::ofstream(maildir + "/new/" + name, std::ios::binary) << text;
    }
    // Takes its arguments by value: the program's name is inserted into the copy, and a caller can
    // pass the same vector again for a second import.
    ProgramRun collect(std::vector<std::string> args) {
        args.insert(args.begin(), Collect);
        return runProgram(args, dir.path());
    }

    // The demo competition; the names of the files that must be rejected, with their reasons.
    std::vector<std::pair<std::string, std::string>> fillMaildir() {
        const std::string anna =
            mail("anna", "Hallo,\nmein Ergebnis:\n\n" + composed("key", "Ace", "4711") + "\nGruss\n", 0);
        put("01-anna", anna);
        put("02-bob", fromTheGame({"Bobby", "Bob", "bob@example.org"}, 5000));
        // Two difficulties in one valid mail: CRLF line ends, and a name with the single byte FC,
        // which must come out of the list as UTF-8.
        put("03-carl", withCrlf(fromTheGame({"Carl", "Carl M\xFCller", "carl@example.org"}, 120)));
        // Valid in spite of its name, so it is stored; with 3000 points it takes third place among
        // these mails and thus lands on a page of the top three.
        put("04-mallory", mail("mallory", composed("key", "<script>alert(1)</script>", "3000"), 4));
        // The same bytes as 01-anna, but in cur and with a Maildir flag suffix, so the import must
        // look into both folders and recognise the mail under another file name.
        std::ofstream(maildir + "/cur/05-anna-again:2,S", std::ios::binary) << anna;
        std::string tampered = mail("tampered", composed("key", "Trudy", "9999"), 6);
        // The text searched for is 15 characters long, so an offset of 20 hits the sixth character
        // after the blank line, inside the armoured data. Flipping one bit there keeps the
        // armour's frame whole while its checksum no longer fits.
        tampered[tampered.find("Version: 2.3a\n\n") + 20] ^= 0x01;
        put("06-tampered", tampered);
        put("07-foreign", mail("foreign", composed("other", "Olga", "8000"), 7));
        const std::string whole = composed("key", "Cut", "7000");
        // Half of the armour is gone, its end line included, while the mail headers around it are
        // intact.
        put("08-cut", mail("cut", whole.substr(0, whole.size() / 2), 8));
        put("09-junk", mail("junk", "Cheap watches! Visit example.com now.\n", 9));
        // The import rejects this one, yet the message itself can be decrypted, which makes it the
        // fifth reading in the gpg1 test.
        put("10-no-mail", composed("key", "Bare", "1")); // sound, but no mail around it
        // A name with a leading dot is no Maildir message: it must show up neither in the counts
        // nor among the reasons.
        put(".hidden", "not a mail");
        return {{"06-tampered", "checksum"},
                {"07-foreign", "another key"},
                {"08-cut", "cut off"},
                {"09-junk", "no PGP message"},
                {"10-no-mail", "not a mail"}};
    }

    TempDir dir;
    std::string key, db, maildir;
};

TEST_F(Competition, ImportsExactlyTheValidMailsOnceAndRanksThem) {
    const auto rejected = fillMaildir();
    const std::vector<std::string> import = {"import", "--key", key, "--db", db, maildir};
    ProgramRun first = collect(import);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(linesOf(first.out).back(), "imported 4, duplicates 1, rejected 5");
    // Mails without a run are kept, unverified, each said.
    std::vector<std::string> reasons, unverified;
    // Both branches name a vector of the same type, so the conditional yields the chosen vector
    // itself and push_back fills it, not a copy.
    for (const std::string& line : linesOf(first.err))
        (line.ends_with(": stored unverified: no run came with it") ? unverified : reasons).push_back(line);
    EXPECT_EQ(unverified.size(), 4u) << first.err;
    ASSERT_EQ(reasons.size(), rejected.size()) << first.err;
    // Position i in the errors must belong to position i in the expected list, so this also checks
    // that files are handled in the order of their names.
    for (size_t i = 0; i < rejected.size(); ++i) {
        EXPECT_EQ(reasons[i].rfind(maildir + "/new/" + rejected[i].first + ": ", 0), 0u) << reasons[i];
        EXPECT_NE(reasons[i].find(rejected[i].second), std::string::npos) << reasons[i];
    }

    ProgramRun again = collect(import);
    EXPECT_EQ(again.status, 0);
    // The four stored mails and the copy in cur are now all known, hence 5 duplicates; rejected
    // mails are not remembered and are refused again.
    EXPECT_EQ(linesOf(again.out).back(), "imported 0, duplicates 5, rejected 5");

    // Another mail on standard input (as from a mail filter), and an mbox of two, one of them known.
    const std::string dora = mail("dora", composed("key", "Dora", "4711"), 30);
    std::ofstream(dir.path() + "/dora.eml", std::ios::binary)
        << "From MAILER-DAEMON Fri Dec 18 19:40:00 2026\n"
        << dora;
    // The shell is there only for the redirection to standard input; exec puts the collector in
    // its place, so the status is the collector's own.
    ProgramRun piped = runProgram({"/bin/sh", "-c",
                                   "exec '" + Collect + "' import --key '" + key + "' --db '" + db +
                                       "' - < '" + dir.path() + "/dora.eml'"},
                                  dir.path());
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "imported 1, duplicates 0, rejected 0\n");
    // Dora's mail was stored through standard input just before, so the mbox brings one duplicate
    // and one new mail, Eve's.
    std::ofstream(dir.path() + "/mbox", std::ios::binary)
        << "From a Fri Dec 18 19:40:00 2026\n"
        << dora << "\nFrom b Fri Dec 18 19:41:00 2026\n"
        << mail("eve", composed("key", "Eve", "10"), 31) << "\n";
    ProgramRun mbox = collect({"import", "--key", key, "--db", db, dir.path() + "/mbox"});
    EXPECT_EQ(mbox.out, "imported 1, duplicates 1, rejected 0\n");

    // Nothing verified yet.
    EXPECT_EQ(collect({"list", "--db", db}).out, "");
    // Best first; Dora ties with Anna but mailed later; the address is only in the private list.
    ProgramRun list = collect({"list", "--db", db, "--unverified"});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> rows = linesOf(list.out);
    ASSERT_EQ(rows.size(), 6u) << list.out;
    // By score: 5000, 4711, 4711, 3000, 120, 10. Ace was received at 19:10 and Dora at 19:40, so
    // the earlier one stands first in the tie.
    const std::vector<std::string> order = {"Bobby", "Ace", "Dora", "<script>alert(1)</script>",
                                            "Carl",  "Eve"};
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream row(rows[i]);
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 7u) << rows[i];
        EXPECT_EQ(fields[0], std::to_string(i + 1));
        EXPECT_EQ(fields[2], order[i]);
        EXPECT_EQ(fields[6], "unverified");
    }
    // Only the start of the time is compared here, because this mail comes from the game's send
    // path and not from mail() with its fixed Received line.
    EXPECT_EQ(rows[0].rfind("1\t5000\tBobby\tBob\tbob@example.org\t20", 0), 0u) << rows[0];
    EXPECT_NE(list.out.find("Carl M\xC3\xBCller"), std::string::npos);  // code page 1252 as UTF-8
    EXPECT_NE(rows[1].find("2026-12-18 19:10 UTC"), std::string::npos); // the receiving server's time
}

TEST_F(Competition, AProtectedKeyNeedsItsPassphraseAndNothingIsStoredWithoutIt) {
    const std::string pass = dir.path() + "/pass", wrong = dir.path() + "/wrong";
    std::ofstream(pass) << "Zwei Worte\n";
    std::ofstream(wrong) << "Drei Worte\n";
    ProgramRun made = runProgram(
        {Bin + "/hiscore-keygen", dir.path() + "/guarded", "--passphrase-file", pass, "--bits", "512"},
        dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string guarded = dir.path() + "/guarded/secret.pgp";
    put("1", mail("g", composed("guarded", "Gus", "77"), 0));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    // The order matters, as the cases share one database. Trouble with the key, the passphrase or
    // opening the database for an import ends with 75, a missing source or a missing database to
    // list with 1, wrong usage with 2. The one good import stands after the failing ones: it
    // reports 1 imported rather than a duplicate, which shows that none of them stored the mail.
    const Case cases[] = {
        {{"import", "--key", guarded, "--db", db, maildir}, 75, "", "give --passphrase-file"},
        {{"import", "--key", guarded, "--passphrase-file", wrong, "--db", db, maildir},
         75,
         "",
         "wrong passphrase"},
        {{"import", "--key", dir.path() + "/guarded/public.pgp", "--db", db, maildir},
         75,
         "",
         "not a PGP 2.x secret key"},
        {{"import", "--key", guarded, "--passphrase-file", pass, "--db", dir.path(), maildir},
         75,
         "",
         dir.path()},
        {{"import", "--key", guarded, "--passphrase-file", pass, "--db", db, dir.path() + "/none"},
         1,
         "imported 0, duplicates 0, rejected 0\n",
         "no such file"},
        {{"import", "--key", guarded, "--passphrase-file", pass, "--db", db, maildir},
         0,
         "imported 1, duplicates 0, rejected 0\n",
         ""},
        {{"import", "--key", guarded, "--db", db}, 2, "", "usage"},
        {{"html", "--db", db, dir.path() + "/p.html", "--top", "0"}, 2, "", "usage"},
        {{"list", "--db", dir.path() + "/missing.sqlite"}, 1, "", "missing.sqlite"},
        {{"frobnicate"}, 2, "", "usage"},
    };
    for (const Case& c : cases) {
        ProgramRun run = collect(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back() << ": " << run.err;
        // Standard output must match as a whole, while for the errors it is enough that the
        // expected words occur somewhere.
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(collect({"list", "--db", db, "--unverified"}).out.substr(0, 8), "1\t77\tGus");
}

// The page in headless Chromium: its document lists the players best first with the markup as
// text, and in the screenshot the first place's yellow row lies above the others' rows.
TEST_F(Competition, TheBrowserShowsThePageWithTheBestPlayerOnTop) {
    if (!onPath("chromium")) GTEST_SKIP() << "chromium (Debian package chromium) is not installed";
    fillMaildir();
    ASSERT_EQ(collect({"import", "--key", key, "--db", db, maildir}).status, 0);
    const std::string page = dir.path() + "/www/index.html";
    fs::create_directories(dir.path() + "/www");
    ProgramRun html = collect({"html", "--db", db, page, "--top", "3", "--unverified"});
    ASSERT_EQ(html.status, 0) << html.err;
    // Mode 0644: a web server running as another user must be able to read the page, and nobody
    // but the owner may change it.
    EXPECT_EQ(fs::status(page).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // Exactly one entry in the folder: the page itself, with no temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/www"), fs::directory_iterator()), 1);

    const std::vector<std::string> browser = {"chromium",
                                              "--headless",
                                              "--no-sandbox",
                                              "--disable-gpu",
                                              "--hide-scrollbars",
                                              "--user-data-dir=" + dir.path() + "/chromium",
                                              "--window-size=800,600"};
    std::vector<std::string> dump = browser;
    dump.insert(dump.end(), {"--dump-dom", "file://" + page});
    ProgramRun dom = runProgram(dump, dir.path());
    ASSERT_EQ(dom.status, 0) << dom.err;
    // Positions in the dumped document stand for the order on the page, so a smaller position
    // means a higher place. The name with markup is searched for in its escaped form.
    const size_t bobby = dom.out.find(">Bobby <span class=\"unverified\">(ungeprüft)</span><"),
                 ace = dom.out.find(">Ace <"), markup = dom.out.find("&lt;script&gt;alert(1)&lt;/script&gt;");
    ASSERT_NE(bobby, std::string::npos) << dom.out;
    EXPECT_LT(bobby, ace);
    EXPECT_LT(ace, markup);
    EXPECT_EQ(dom.out.find("<script>"), std::string::npos);
    // Carl's 120 points put him fourth, and --top 3 cuts him off.
    EXPECT_EQ(dom.out.find(">Carl <"), std::string::npos); // below the top three
    EXPECT_EQ(dom.out.find("@example.org"), std::string::npos);

    const std::string shot = dir.path() + "/shot.png";
    std::vector<std::string> screenshot = browser;
    screenshot.insert(screenshot.end(), {"--screenshot=" + shot, "file://" + page});
    ProgramRun shown = runProgram(screenshot, dir.path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    png_image image{};
    // libpng's simplified reader needs the version set before the first call. That call fills in
    // the size; the format has to be chosen before PNG_IMAGE_SIZE, which depends on it.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which the index calculation below relies
    // on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    // The first pixel row in which a wide run has the colour, or -1.
    auto firstRowOf = [&](uint8_t r, uint8_t g, uint8_t b) {
        // The pixels are counted across the row wherever they lie, and the colour must match
        // exactly. In an image 800 wide more than 400 are needed, so text or a border in the same
        // colour is not taken for a table row.
        for (uint32_t y = 0; y < image.height; ++y) {
            uint32_t count = 0;
            for (uint32_t x = 0; x < image.width; ++x) {
                const uint8_t* p = &pixels[3 * (size_t(y) * image.width + x)];
                count += p[0] == r && p[1] == g && p[2] == b;
            }
            if (count > image.width / 2) return int(y);
        }
        return -1;
    };
    const int first = firstRowOf(0xFD, 0xFD, 0x00), second = firstRowOf(0x2C, 0x3A, 0x6A),
              third = firstRowOf(0x26, 0x33, 0x5F);
    // A colour that was not found gives -1 and fails its comparison. The distance of more than 10
    // makes sure that real rows lie below one another: with the first at 100, the second must
    // begin at 111 or later.
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first + 10);
    EXPECT_GT(third, second + 10);
}

// gpg1 and our reader take the same messages and read the same bodies from them; both refuse the
// damaged and the foreign ones.
TEST_F(Competition, DecryptionAgreesWithGpg1) {
    if (!onPath("gpg1")) GTEST_SKIP() << "gpg1 (Debian package gnupg1) is not installed";
    fillMaildir();
    const std::string home = dir.path() + "/gnupg";
    fs::create_directory(home);
    // gpg1 complains about a home folder that others can access, so only the owner gets rights.
    fs::permissions(home, fs::perms::owner_all);
    // Without the last option gpg1 drops user IDs that carry no signature by their own key when it
    // imports a key.
    const std::vector<std::string> gpg = {"gpg1",    "--homedir", home,
                                          "--batch", "--no-tty",  "--allow-non-selfsigned-uid"};
    std::vector<std::string> import = gpg;
    import.insert(import.end(), {"--import", key});
    ASSERT_EQ(runProgram(import, dir.path()).status, 0);

    const std::string keyBytes = slurp(key);
    // The view points into keyBytes, which therefore has to be a named variable that lives through
    // the call. The key was made without a passphrase, so none is given.
    const Result<CollectorKey> read =
        readSecretKey({reinterpret_cast<const uint8_t*>(keyBytes.data()), keyBytes.size()}, std::nullopt);
    ASSERT_TRUE(read) << read.reason();
    const std::optional<SecretKeyOperation> operation = SecretKeyOperation::of(*read);
    ASSERT_TRUE(operation);
    int agreedReadings = 0;
    // Only new is read, in no particular order, so each file is judged by itself. The dot file is
    // visited here too, and both sides have to refuse it.
    for (const auto& entry : fs::directory_iterator(maildir + "/new")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = slurp(entry.path());
        const Result<std::vector<uint8_t>> binary = dearmourMessage(text);
        std::string ours;
        bool weRead = false;
        // Our side counts as having read a message only if both steps succeed, removing the armour
        // and decrypting; gpg1 gets the whole mail file and finds the armour itself.
        if (binary) {
            const Result<std::vector<uint8_t>> m =
                decryptHighscoreMessage(*binary, *operation, keyIdentifierOf(read->n));
            weRead = m.ok();
            if (m) ours.assign(m->begin(), m->end());
        }
        std::vector<std::string> decrypt = gpg;
        decrypt.insert(decrypt.end(), {"--decrypt", entry.path().string()});
        const ProgramRun theirs = runProgram(decrypt, dir.path());
        // Agreement is needed in both directions: a message that only one of the two accepts is a
        // failure. The bodies are compared only when both have read it.
        EXPECT_EQ(weRead, theirs.status == 0) << theirs.err;
        if (weRead && theirs.status == 0) {
            EXPECT_EQ(ours, theirs.out);
            ++agreedReadings;
        }
    }
    // Files 01 to 04 and 10. Without this count the test would also pass if both programs refused
    // everything.
    EXPECT_EQ(agreedReadings, 5);
}

} // namespace
} // namespace kax
