// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Info page's four links: which label opens which address.

namespace kax {

struct InfoLink {
    const char* label; // the link label's object name in the Info page
    const char* target;
};

constexpr int InfoLinkCount = 4;
extern const InfoLink InfoLinks[InfoLinkCount];

} // namespace kax
