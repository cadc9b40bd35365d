// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "platform/display/SdlPresenter.h"

#include <string_view>

namespace kax {

// Turns the program's arguments into one LaunchOptions: a run mode, the options and at most one
// usage error. parseLaunchOptions walks argv once, handing an option with a value to its entry in
// ValueOptions and the rest to takeSwitch. What is no value option is also joined into one string,
// whose first two characters parseRunMode turns into the mode, so "/c --window" is the
// configuration dialog. The rules between options are checked last, by checkDemoOptions, since
// they depend on the mode and on options that may come in either order.
RunMode parseRunMode(const std::string& s) {
    // A lone "/" or an empty string is the game, and s[1] below can be read.
    if (s.size() < 2) return RunModeGame;
    if (s[0] != '\\' && s[0] != '-' && s[0] != '/') return RunModeGame;
    switch (s[1]) {
    case 'C':
    case 'c':
    case 'S':
    case 's':
        return RunModeConfig;
    case 'H':
    case 'h':
        return RunModeSendHighscore;
    default:
        return RunModeGame;
    }
}

namespace {

// The checks of the demo options once all are read.
Result<> checkDemoOptions(const DemoOptions& demo, RunMode mode) {
    if (!demo.record.empty() && !demo.replay.empty())
        return Failure{"--record and --replay exclude each other"};
    if (mode != RunModeGame && (!demo.record.empty() || !demo.replay.empty()))
        return Failure{"--record and --replay go with the game, not with a dialog"};
    // Replaying is the condition for both options here, so --every, which needs --frames-out,
    // needs --replay through it as well.
    if (demo.replay.empty() && (demo.timedemo || !demo.framesOut.empty()))
        return Failure{"--timedemo and --frames-out go with --replay"};
    // An optional without a value never equals 0, so this catches only a 0 that was given.
    if (demo.every == 0u) return Failure{"--every wants a number of frames, 1 or more"};
    if (demo.every && demo.framesOut.empty()) return Failure{"--every goes with --frames-out"};
    return {};
}

// An option that takes a value: what it does with it, failing with the usage error of a wrong one.
struct ValueOption {
    std::string_view name;
    // A plain function pointer, so a lambda in the table may capture nothing; what it needs comes
    // through options and value.
    Result<> (*take)(LaunchOptions& options, const std::string& value);
};

// A demo option's file or folder, taken as it is.
template <std::string DemoOptions::*Path>
Result<> demoPath(LaunchOptions& options, const std::string& path) {
    // The member is a template argument, which gives each option a function of its own with the
    // signature ValueOption asks for.
    options.demo.*Path = path;
    return {};
}

constexpr ValueOption ValueOptions[] = {
    {"--record", demoPath<&DemoOptions::record>},
    {"--replay", demoPath<&DemoOptions::replay>},
    {"--frames-out", demoPath<&DemoOptions::framesOut>},
    {"--settings",
     [](LaunchOptions& options, const std::string& file) -> Result<> {
         options.settingsFile = file;
         // With no argument to take, the caller has already recorded "wants a value", and that
         // reason stays; this one shows for an argument that is there but empty.
         if (file.empty()) return Failure{"--settings wants a file"};
         return {};
     }},
    {"--renderer",
     [](LaunchOptions& options, const std::string& way) -> Result<> {
         options.renderer = way;
         RendererChoice choice;
         // The parsed choice serves only as the check; options keeps the text.
         if (!parseRendererChoice(way, choice)) return Failure{"--renderer wants auto, cpu or gpu"};
         return {};
     }},
    {"--language",
     [](LaunchOptions& options, const std::string& code) -> Result<> {
         options.language = languageOfCode(code);
         if (!options.language) return Failure{"--language wants de or en"};
         return {};
     }},
    {"--every",
     [](LaunchOptions& options, const std::string& n) -> Result<> {
         // 0, which checkDemoOptions refuses, for anything but a number
         options.demo.every =
             n.find_first_not_of("0123456789") == std::string::npos && !n.empty() && n.size() < 9
                 ? uint32_t(std::stoul(n))
                 : 0;
         // At most eight digits get through, so std::stoul cannot throw and 99999999 still fits 32
         // bits. "12" gives 12, while "-3", "1x" and "" give 0.
         return {};
     }},
};

// The whole argument must match: "--record=x" is not found here and ends in takeSwitch as an
// unknown option.
const ValueOption* valueOption(std::string_view arg) {
    for (const ValueOption& option : ValueOptions)
        if (option.name == arg) return &option;
    return nullptr;
}

// A switch without a value, which also belongs to the command line the run mode is read from.
Result<> takeSwitch(LaunchOptions& options, std::string_view arg) {
    // Only an argument beginning with "--" can be refused here. Others, such as "/c" or a stray
    // word, pass without an error and count just for the run mode.
    if (arg == "--timedemo")
        options.demo.timedemo = true;
    else if (arg == "--window")
        options.windowed = true;
    else if (arg == "--help")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg.substr(0, 2) == "--")
        return Failure{"unknown option " + std::string(arg)};
    return {};
}

} // namespace

LaunchOptions parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    std::string commandLine; // the arguments but the value options, joined by blanks
    int joined = 0;
    // The first usage error is the one said.
    auto misused = [&](std::string reason) {
        // usage converts to true while nothing has failed, so a later reason cannot replace an
        // earlier one.
        if (options.usage) options.usage = Failure{std::move(reason)};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (const ValueOption* option = valueOption(arg)) {
            // An option is never taken as a value (--record --window records into no file named
            // "--window").
            std::string value;
            // Taking the value advances i, so the loop does not see it again as an argument. A
            // value with a single dash is accepted.
            if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
                value = argv[++i];
            else
                misused(std::string(arg) + " wants a value");
            // The option is taken even when its value is missing and empty; a failure from that
            // comes second and is dropped by misused.
            if (Result<> taken = option->take(options, value); !taken) misused(taken.reason());
            continue;
        }
        // Arguments are counted instead of testing the string for emptiness, so an empty first
        // argument still gets its blank: "" and "/c" give " /c", which is the game.
        if (joined++ > 0) commandLine += ' ';
        commandLine += arg;
        if (Result<> taken = takeSwitch(options, arg); !taken) misused(taken.reason());
    }
    // Value options and their values are left out of the string, so "--settings f /c" still reads
    // as "/c".
    options.mode = parseRunMode(commandLine);
    // Runs only when no argument failed, as its result would otherwise overwrite the first error.
    if (options.usage) options.usage = checkDemoOptions(options.demo, options.mode);
    return options;
}

// A const at namespace scope is local to its file by default; the extern declaration in the header
// makes it visible to others.
const char* const UsageText =
    "usage: kax [SWITCH] [--settings FILE] [--window] [--language de|en]\n"
    "           [--renderer auto|cpu|gpu]\n"
    "           [--record FILE | --replay FILE [--timedemo] [--frames-out DIR [--every N]]]\n"
    "  (none)            play the game, full screen\n"
    "  /c  or /s         the configuration dialog (also -c, \\c, any case)\n"
    "  /h                mail your best score (also -h, \\h, any case)\n"
    "  --settings FILE   read and write the settings and the table in FILE instead of your own\n"
    "  --window          play in a window instead of full screen (Alt+Enter switches)\n"
    "  --language de|en  German or English; without it the locale chooses (LANGUAGE,\n"
    "                    LC_ALL, LC_MESSAGES, LANG: German, C or none give German)\n"
    "  --renderer WAY    how frames reach the screen, kept for later runs: cpu scales them\n"
    "                    itself, gpu through SDL's renderer (GL), auto (default) cpu where it can\n"
    "  --record FILE     play, and write what is played as a demo\n"
    "  --replay FILE     play a demo back exactly, then quit; it writes settings only to the\n"
    "                    FILE of --settings\n"
    "  --timedemo        with --replay: as fast as it goes, then frames per second\n"
    "  --frames-out DIR  with --replay: shown frames as PNG files in DIR\n"
    "  --every N         with --frames-out: every Nth frame (default 1)\n"
    "  --help            this text\n"
    "  --version         the program's version\n";

} // namespace kax
