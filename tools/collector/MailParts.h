// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIME side of a received mail: the parts of a multipart/mixed mail (the game sends its
// armoured score as the first part and its armoured run as a part named "kax-run.asc"), each
// decoded from the transfer encoding a relay may have chosen for it (base64, quoted-printable).

#include "tools/collector/ReceivedMail.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

struct MailPart {
    std::string type;     // "text/plain" and the like, lower case; "text/plain" when not said
    std::string fileName; // the Content-Disposition's filename, or else the Content-Type's name
    std::string text;     // the content, its transfer encoding undone
};

// A header value's main token ("multipart/mixed", lower case) and one of its parameters (the name
// compared without case, a quoted value unquoted); nothing when there is no such parameter.
std::string headerToken(std::string_view value);
std::optional<std::string> headerParameter(std::string_view value, std::string_view name);

// The bytes of base64 text (line ends and blanks between the groups ignored), or of
// quoted-printable text (soft line ends joined); nothing when the text is not of that form.
std::optional<std::string> decodeBase64(std::string_view text);
std::optional<std::string> decodeQuotedPrintable(std::string_view text);

// The mail's parts in order: one for a single-part mail, one a part of a multipart mail (nested
// multiparts are not opened); fails with the reason when a part's header or encoding is broken.
Result<std::vector<MailPart>> mailParts(const ReceivedMail& mail);

} // namespace kax
