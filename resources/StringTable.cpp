#include "resources/StringTable.h"

#include <iterator>

namespace kax {

namespace {

struct StringEntry {
    uint32_t id;
    const char* text;
};

// Code page 1252; \xE4 is "ä", \xFC "ü", \xF6 "ö".
constexpr StringEntry Strings[] = {
    {45056, "%d bit pro pixel"},
    {45057, "Konfiguration"},
    {45058, "%d Hz, Mono"},
    {45059, "%d Hz, Stereo"},
    {45060, "Selected mode will be tested. Your graphic adapter will be set to the new mode temporarily so "
            "you can determine whether it works properly. Please press OK and wait 5 seconds."},
    {45061, "DirectDraw test"},
    {45062, "Failed to initialize input control system. Please reinstall application."},
    {45063, "Die Eingabeger\xE4te konnten nicht abgefragt werden."},
    {45064, "Failed to initialize DirectDraw. Please reinstall application."},
    {45065, "Die Soundausgabe konnte nicht ge\xF6"
            "ffnet werden."},
    {45066, "Can't open storage file."},
    {45067, "Can't create main window"},
    {45068, "Insufficient DirectDraw resources"},
    {45069, "Graphik"},
    {45070, "Sound"},
    {45071, "Info"},
    {45072, "Quobel"},
    {45073, "Keep selected mode?"},
    {45074, "DirectDraw test failed"},
    {45075, "Standardger\xE4t"},
    {45076, "Kein Highscore vorhanden."},
    {45077, "Die Highscore-Mail konnte nicht erstellt werden."},
    {45078, "Highscore versenden"},
};

static_assert(std::size(Strings) == 45078 - 45056 + 1, "every identifier of the table has a text");

} // namespace

const char* loadString(uint32_t id) {
    for (const auto& s : Strings)
        if (s.id == id) return s.text;
    return "";
}

} // namespace kax
