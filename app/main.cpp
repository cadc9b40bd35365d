// Kax: the entry point reads the command line and runs the chosen mode.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "platform/Diagnostics.h"

#include <cstdio>

int main(int argc, char** argv) {
    const kax::LaunchOptions options = kax::parseLaunchOptions(argc, argv);
    if (options.help) {
        std::fputs(kax::UsageText, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kax %s\n", KAX_VERSION);
        return 0;
    }
    if (!options.unknownOption.empty())
        kax::reportDiagnostic("ignoring unknown option " + options.unknownOption + " (see --help)");
    return kax::runMain(options.mode, options.windowed);
}
