/*
 * Defines the constant table that pairs four link names with two web and two mail addresses.
 */
#include "config/InfoLinks.h"

namespace kax {

const InfoLink InfoLinks[InfoLinkCount] = {
    {"homepageLink", "https://www.kax-game.de/"},
    {"gamesLink", "https://www.kax-game.de/spiele/"},
    {"contactLink", "mailto:info@kax-game.de"},
    {"supportLink", "mailto:support@kax-game.de"},
};

} // namespace kax
