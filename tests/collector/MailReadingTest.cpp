// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mail as it reaches the collector: header fields unfolded, line ends of either kind, the mbox
// envelope line, the values kept from the header, and the parts of a MIME mail with the transfer
// encodings relays choose.

#include "dialogs/send/MailMessage.h"
#include "tools/collector/MailParts.h"
#include "tools/collector/ReceivedMail.h"

#include <gtest/gtest.h>
#include <string>

namespace kax {
namespace {

// Follows a mail from raw text to the parts the collector reads. splitMbox cuts a mailbox into
// messages, parseReceivedMail separates the header fields from the body, small functions pick the
// id, sender and time out of the fields, and mailParts undoes the MIME structure and transfer
// encodings. The later tests build on the earlier steps, since partsOf parses the mail before it
// asks for its parts. Mails are written with plain line feeds, and the main cases are repeated
// with carriage returns added.
TEST(ReceivedMail, UnfoldsFieldsAndFindsTheBodyWithEitherLineEnd) {
    // Holds the awkward forms together: an envelope line, a folded subject, a lower-case field
    // name, a tab and trailing blanks around a value, and a field with no value.
    const std::string lf = "From ignored@example.org Fri Dec 18 19:38:39 2026\n"
                           "Subject: High\n score\nmessage-id:\t<abc@host>  \nX-Empty:\n\nbody\nline\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        Result<ReceivedMail> mail = parseReceivedMail(text);
        ASSERT_TRUE(mail);
        // The envelope line is not counted as a field, and the folded subject is one field, not
        // two.
        ASSERT_EQ(mail->fields.size(), 3u);
        EXPECT_EQ(mail->field("SUBJECT"), "High score");
        EXPECT_EQ(messageIdOf(*mail), "abc@host");
        // A field that is present but empty gives an empty string, a missing one gives nullopt;
        // callers can tell the two apart.
        EXPECT_EQ(mail->field("X-Empty"), "");
        EXPECT_EQ(mail->field("To"), std::nullopt);
        // Only the first word is compared, because the line ends after it differ between the two
        // texts.
        EXPECT_EQ(std::string(mail->body).substr(0, 4), "body");
    }
    struct Bad {
        const char* what;
        std::string text;
    };
    // Each text fails to open with a header field: there is no line at all, no colon, nothing to
    // continue, a blank line, or a name with a blank in it.
    const Bad bad[] = {
        {"empty", ""},
        {"armour alone", "-----BEGIN PGP MESSAGE-----\n\n"},
        {"continuation first", " folded\nA: b\n\n"},
        {"blank line first", "\nA: b\n"},
        {"name with a blank", "Bad Name: x\n\n"},
    };
    for (const Bad& b : bad) {
        const Result<ReceivedMail> mail = parseReceivedMail(b.text);
        EXPECT_FALSE(mail) << b.what;
        EXPECT_NE(mail.reason().find("not a mail"), std::string::npos) << b.what;
    }
    // A header without a body is a mail, with nothing in it to read.
    ASSERT_TRUE(parseReceivedMail("A: b\n"));
    EXPECT_TRUE(parseReceivedMail("A: b\n")->body.empty());
}

TEST(ReceivedMail, MboxSplitsAtEnvelopeLinesAfterEmptyLines) {
    // The line "From the body" follows a line of text and not an empty one, so it stays in the
    // first message. The second message has CRLF line ends, so an empty line of that kind must
    // count as well, even where the kinds are mixed in one file.
    const std::string mbox =
        "From a@b Fri Dec 18 19:38:39 2026\nA: 1\n\nline\nFrom the body, not a new one\n\n"
        "From c@d Fri Dec 18 19:38:40 2026\r\nA: 2\r\n\r\nx\r\n\r\n"
        "From e@f Fri Dec 18 19:38:41 2026\nA: 3\n\ny\n";
    const std::vector<std::string_view> messages = splitMbox(mbox);
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i = 0; i < messages.size(); ++i) {
        Result<ReceivedMail> mail = parseReceivedMail(messages[i]);
        ASSERT_TRUE(mail) << i;
        // The numbers in field A show that the messages come back in file order and that each
        // begins at its own header.
        EXPECT_EQ(mail->field("A"), std::to_string(i + 1));
    }
    EXPECT_NE(std::string(messages[0]).find("From the body"), std::string::npos);
    EXPECT_TRUE(splitMbox("A: b\n\nno envelope\n").empty());
    // Envelope lines further down make no mbox of a file that does not start with one.
    EXPECT_TRUE(splitMbox("A: b\n\nFrom here\n\nFrom there\n").empty());
}

TEST(ReceivedMail, KeepsOnlyPlainIdsAndAddresses) {
    auto mail = [](const std::string& header) { return *parseReceivedMail(header + "\n\n"); };
    struct Case {
        std::string header;
        std::optional<std::string> id;
        std::string sender;
    };
    // The id may come with or without angle brackets, but not with a blank inside, empty, or 251
    // characters long. For the sender, brackets inside a quoted name are skipped, so "A <b>" <c@d>
    // gives c@d. What cannot be used gives nullopt for the id but an empty string for the sender.
    const Case cases[] = {
        {"Message-ID: <x.1@h>\nFrom: Anna Schmidt <anna@example.org>", "x.1@h", "anna@example.org"},
        {"Message-ID: y@h\nFrom: anna@example.org (Anna)", "y@h", "anna@example.org"},
        {"Message-ID: <two words@h>\nFrom: \"A <b>\" <c@d>", std::nullopt, "c@d"},
        {"Message-ID: <" + std::string(251, 'i') + ">\nFrom: nobody", std::nullopt, ""},
        {"Message-ID: <>\nFrom: <a b@c>", std::nullopt, ""},
        {"Subject: none", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageIdOf(mail(c.header)), c.id) << c.header;
        EXPECT_EQ(senderAddressOf(mail(c.header)), c.sender) << c.header;
    }
}

TEST(ReceivedMail, DatesAndTheReceivingServersTime) {
    struct Case {
        const char* text;
        std::optional<int64_t> seconds;
    };
    // The first two texts name the same instant: 20:38:39 at +0100 is 19:38:39 UTC. Missing
    // seconds count as 0, so 14:38 EST is 39 seconds earlier. An offset of -0230 is added to the
    // clock time, making 12:00 into 14:30 UTC. Hour 24, a foreign month name, a missing zone and
    // an offset of two digits are refused, not guessed at.
    const Case cases[] = {
        {"Fri, 18 Dec 2026 19:38:39 +0000", 1797622719},
        {"18 Dec 2026 20:38:39 +0100 (CET)", 1797622719},
        {"Fri, 18 Dec 2026 14:38 EST", 1797622680},
        {"Thu, 1 Jan 1970 00:00:00 GMT", 0},
        {"1 Mar 00 00:00:00 +0000", 951868800}, // the obsolete two-digit year
        {"29 Feb 2024 12:00:00 -0230", 1709217000},
        {"Fri, 18 Dec 2026 24:00:00 +0000", std::nullopt},
        {"Fri, 18 Dez 2026 19:38:39 +0000", std::nullopt},
        {"Fri, 18 Dec 2026 19:38:39", std::nullopt},
        {"18 Dec 2026 19:38:39 +00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMailDate(c.text), c.seconds) << c.text;

    // The topmost Received field is our server's; the sender's Date does not count.
    const std::string header = "Received: from a by us; Fri, 18 Dec 2026 19:38:39 +0000\n"
                               "Received: from b by a; Thu, 1 Jan 1970 00:00:00 +0000\n"
                               "Date: Thu, 1 Jan 1970 00:00:00 +0000\n\n";
    EXPECT_EQ(receivedTimeOf(*parseReceivedMail(header)), 1797622719);
    // Without a Received field there is no time at all, not a fallback to Date.
    EXPECT_EQ(receivedTimeOf(*parseReceivedMail("Date: Thu, 1 Jan 1970 00:00:00 +0000\n\n")), std::nullopt);
}

// Shaped like armour but not a message; the mail code only has to hand it on unchanged. Its equals
// signs matter, since quoted-printable must escape them.
const std::string ScoreArmour =
    "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\nhQEMA+/=\n=abcd\n-----END PGP MESSAGE-----\n";
const std::string RunArmour =
    "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\npgAAAQ==\n=efgh\n-----END PGP MESSAGE-----\n";

// A parse failure passes on its reason, so a test sees the text from whichever step refused the
// mail.
Result<std::vector<MailPart>> partsOf(const std::string& text) {
    Result<ReceivedMail> mail = parseReceivedMail(text);
    if (!mail) return Failure{mail.reason()};
    return mailParts(*mail);
}

// Expects bare line feeds; text that already has CRLF would get a second carriage return.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(MailParts, TheGamesMailGivesItsTextAndItsRunExactly) {
    HighscoreMail sent{"", "highscore@example.org", ScoreArmour, 0, "1@host", RunArmour};
    const std::string text = *formatHighscoreMail(sent);
    sent.run.clear();
    const std::string textOnly = *formatHighscoreMail(sent);
    for (const std::string& mail : {text, crlf(text)}) {
        const Result<std::vector<MailPart>> parts = partsOf(mail);
        ASSERT_TRUE(parts) << parts.reason();
        ASSERT_EQ(parts->size(), 2u);
        // The parts keep the line ends of the mail they came in, so the expected armour is
        // converted the same way.
        const bool lf = mail == text;
        // The comparison includes the armour's last line end. The line end in front of a boundary
        // belongs to the boundary and must not be added to the text.
        EXPECT_EQ((*parts)[0].text, lf ? ScoreArmour : crlf(ScoreArmour));
        EXPECT_EQ((*parts)[0].fileName, "");
        EXPECT_EQ((*parts)[1].text, lf ? RunArmour : crlf(RunArmour));
        EXPECT_EQ((*parts)[1].fileName, "kax-run.asc");
        EXPECT_EQ((*parts)[1].type, "text/plain");
    }
    // The mail without a run is today's single text.
    const Result<std::vector<MailPart>> single = partsOf(textOnly);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1u);
    EXPECT_EQ(single->front().text, ScoreArmour);
}

TEST(MailParts, RelaysEncodingsAreUndoneAndBrokenOnesRefused) {
    // Line ends between groups are skipped: S2F4 gives "Kax" and IQ== gives "!".
    EXPECT_EQ(decodeBase64("S2F4\r\nIQ=="), "Kax!");
    EXPECT_EQ(decodeBase64(""), "");
    // Shows three rules at once: =3D is an equals sign, an equals sign at the end of a line joins
    // it to the next, and blanks before a line end are dropped.
    EXPECT_EQ(decodeQuotedPrintable("a=3D=\r\nb  \nZo=C3=AB"), "a=b\nZo\xC3\xAB");
    // In order: a group of three characters, data after a padding sign, a group after the padded
    // one, and a character outside the alphabet.
    for (const char* bad : {"S2F", "S2F4I=Q=", "S2F4IQ==QQ==", "S*F4"})
        EXPECT_FALSE(decodeBase64(bad)) << bad;
    for (const char* bad : {"a=3", "a=XY"}) EXPECT_FALSE(decodeQuotedPrintable(bad)) << bad;
    // The parameter name matches in either case, and in a quoted value a semicolon does not end it
    // and a backslash keeps the quote after it.
    EXPECT_EQ(headerParameter("multipart/mixed; charset=x;  BOUNDARY=\"a;b\\\"c\"", "boundary"), "a;b\"c");
    EXPECT_EQ(headerToken(" Multipart/Mixed ; boundary=x"), "multipart/mixed");

    // Base64 of the armour, quoted-printable of it, and a part in base64: all read as sent.
    std::string base64Score;
    {
        static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < ScoreArmour.size(); i += 3) {
            // The cast through uint8_t keeps a negative char from spreading its sign into the
            // upper bits of the group.
            uint32_t group = uint32_t(uint8_t(ScoreArmour[i])) << 16;
            if (i + 1 < ScoreArmour.size()) group |= uint32_t(uint8_t(ScoreArmour[i + 1])) << 8;
            if (i + 2 < ScoreArmour.size()) group |= uint8_t(ScoreArmour[i + 2]);
            // With r bytes left, r + 1 characters carry data and the rest are padding. For a
            // single last byte, k = 0 and 1 give letters and k = 2 and 3 give equals signs.
            for (size_t k = 0; k < 4; ++k)
                base64Score += i + k <= ScoreArmour.size() ? Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
            // At i = 54 the nineteenth group is done: 57 bytes have become 76 characters, the
            // longest line MIME allows for base64.
            if (i % 57 == 54) base64Score += "\r\n";
        }
    }
    std::string qpScore;
    for (char c : ScoreArmour) qpScore += c == '=' ? std::string("=3D") : std::string(1, c);
    // The soft line end goes in after the escaping loop, which would otherwise turn its equals
    // sign into =3D and leave a real line break inside the armour.
    qpScore.replace(qpScore.find("hQEM"), 4, "hQ=\nEM"); // a soft line end
    // There is no blank line at the end, so that each case can add its own fields before closing
    // the header.
    const std::string head = "From: p@example.org\nSubject: Highscore\nMIME-Version: 1.0\n";
    struct Case {
        const char* what;
        std::string mail;
        size_t parts; // 0: refused
        const char* failure;
    };
    // In the multipart case the preamble and epilogue must not count as parts, and the second part
    // has no header fields, only the blank line. That is accepted, while a header line without a
    // colon is refused. A mail whose closing boundary is missing is cut short, even if a part was
    // already read.
    const Case cases[] = {
        {"base64", head + "Content-Transfer-Encoding: base64\n\n" + base64Score, 1, ""},
        {"quoted-printable", head + "Content-Transfer-Encoding: Quoted-Printable\n\n" + qpScore, 1, ""},
        {"a part in base64",
         head +
             "Content-Type: multipart/mixed; boundary=XX\n\npreamble\n--XX\nContent-Transfer-Encoding: "
             "base64\n\n" +
             base64Score + "\n--XX\n\n" + RunArmour + "\n--XX--\nepilogue\n",
         2, ""},
        {"unknown encoding", head + "Content-Transfer-Encoding: x-uuencode\n\nbody", 0,
         "unknown transfer encoding"},
        {"broken base64", head + "Content-Transfer-Encoding: base64\n\n*not base64*", 0,
         "base64 text is broken"},
        {"no boundary", head + "Content-Type: multipart/mixed\n\n--XX\n\nA\n--XX--\n", 0, "boundary"},
        {"cut short", head + "Content-Type: multipart/mixed; boundary=XX\n\n--XX\n\nA\n", 0, "cut short"},
        {"no parts", head + "Content-Type: multipart/mixed; boundary=XX\n\n--XX--\n", 0, "without parts"},
        {"a broken part header",
         head + "Content-Type: multipart/mixed; boundary=XX\n\n--XX\nno field\n\nA\n--XX--\n", 0,
         "a part of it"},
    };
    for (const Case& c : cases) {
        const Result<std::vector<MailPart>> parts = partsOf(c.mail);
        if (c.parts == 0) {
            EXPECT_FALSE(parts) << c.what;
            EXPECT_NE(parts.reason().find(c.failure), std::string::npos) << c.what << ": " << parts.reason();
            continue;
        }
        ASSERT_TRUE(parts) << c.what << ": " << parts.reason();
        ASSERT_EQ(parts->size(), c.parts) << c.what;
        // The first part is the score armour in each accepted case, so a single comparison covers
        // every encoding.
        EXPECT_EQ(parts->front().text, ScoreArmour) << c.what;
    }
}

} // namespace
} // namespace kax
