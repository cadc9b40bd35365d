// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/InfoLinks.h"

namespace kax {

const InfoLink InfoLinks[InfoLinkCount] = {
    {"homepageLink", "https://www.kax-game.de/"},
    {"gamesLink", "https://www.kax-game.de/spiele/"},
    {"contactLink", "mailto:info@kax-game.de"},
    {"supportLink", "mailto:support@kax-game.de"},
};

} // namespace kax
