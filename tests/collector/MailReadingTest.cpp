// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mail as it reaches the collector: header fields unfolded, line ends of either kind, the mbox
// envelope line, and the values kept from the header.

#include "tools/collector/ReceivedMail.h"

#include <gtest/gtest.h>
#include <string>

namespace kax {
namespace {

TEST(ReceivedMail, UnfoldsFieldsAndFindsTheBodyWithEitherLineEnd) {
    const std::string lf = "From ignored@example.org Fri Dec 18 19:38:39 2026\n"
                           "Subject: High\n score\nmessage-id:\t<abc@host>  \nX-Empty:\n\nbody\nline\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        std::optional<ReceivedMail> mail = parseReceivedMail(text);
        ASSERT_TRUE(mail);
        ASSERT_EQ(mail->fields.size(), 3u);
        EXPECT_EQ(mail->field("SUBJECT"), "High score");
        EXPECT_EQ(messageIdOf(*mail), "abc@host");
        EXPECT_EQ(mail->field("X-Empty"), "");
        EXPECT_EQ(mail->field("To"), std::nullopt);
        EXPECT_EQ(std::string(mail->body).substr(0, 4), "body");
    }
    std::string failure;
    struct Bad {
        const char* what;
        std::string text;
    };
    const Bad bad[] = {
        {"empty", ""},
        {"armour alone", "-----BEGIN PGP MESSAGE-----\n\n"},
        {"continuation first", " folded\nA: b\n\n"},
        {"blank line first", "\nA: b\n"},
        {"name with a blank", "Bad Name: x\n\n"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parseReceivedMail(b.text, &failure)) << b.what;
        EXPECT_NE(failure.find("not a mail"), std::string::npos) << b.what;
    }
    // A header without a body is a mail, with nothing in it to read.
    ASSERT_TRUE(parseReceivedMail("A: b\n"));
    EXPECT_TRUE(parseReceivedMail("A: b\n")->body.empty());
}

TEST(ReceivedMail, MboxSplitsAtEnvelopeLinesAfterEmptyLines) {
    const std::string mbox =
        "From a@b Fri Dec 18 19:38:39 2026\nA: 1\n\nline\nFrom the body, not a new one\n\n"
        "From c@d Fri Dec 18 19:38:40 2026\r\nA: 2\r\n\r\nx\r\n\r\n"
        "From e@f Fri Dec 18 19:38:41 2026\nA: 3\n\ny\n";
    const std::vector<std::string_view> messages = splitMbox(mbox);
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i = 0; i < messages.size(); ++i) {
        std::optional<ReceivedMail> mail = parseReceivedMail(messages[i]);
        ASSERT_TRUE(mail) << i;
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
    EXPECT_EQ(receivedTimeOf(*parseReceivedMail("Date: Thu, 1 Jan 1970 00:00:00 +0000\n\n")), std::nullopt);
}

} // namespace
} // namespace kax
