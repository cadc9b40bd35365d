// Kax: the entry point reads the command line and runs the chosen mode.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DemoSession.h"
#include "platform/Paths.h"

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
        std::fprintf(stderr, "kax: ignoring unknown option %s (see --help)\n", options.unknownOption.c_str());
    if (!options.error.empty()) {
        std::fprintf(stderr, "kax: %s (see --help)\n", options.error.c_str());
        return 2;
    }
    kax::DemoSession demo(options.demo);
    std::string error;
    if (!demo.prepare(kax::archivePath(), error)) {
        std::fprintf(stderr, "kax: %s\n", error.c_str());
        return 1;
    }
    const bool withDemo = demo.replaying() || !options.demo.record.empty();
    return kax::runMain(options.mode, options.windowed, withDemo ? &demo : nullptr);
}
