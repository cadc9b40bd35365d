#include "app/CommandLine.h"

#include <string_view>

namespace kax {

RunMode parseRunMode(const std::string& s) {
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

LaunchOptions parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i > 1) commandLine += ' ';
        commandLine += arg;
        if (arg == "--window")
            options.windowed = true;
        else if (arg == "--help")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else if (arg.substr(0, 2) == "--" && options.unknownOption.empty())
            options.unknownOption = arg;
    }
    options.mode = parseRunMode(commandLine);
    return options;
}

const char* const UsageText = "usage: kax [SWITCH] [--window]\n"
                              "  (none)      play the game, full screen\n"
                              "  /c  or /s   the configuration dialog (also -c, \\c, any case)\n"
                              "  /h          mail your best score (also -h, \\h, any case)\n"
                              "  --window    play in a window instead of full screen (Alt+Enter switches)\n"
                              "  --help      this text\n"
                              "  --version   the program's version\n";

} // namespace kax
