// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a game or the configuration program storing settings: writes values through the
// settings store in a loop, as fast as it can, for the crash and concurrency tests.
//   settings-writer PATH NAME FIRST COUNT [REPORT_FD]
// Write i (FIRST <= i < FIRST + COUNT) stores NAME = "i" and NAME.Payload, 600 bytes made from i, in
// one replacement of the file; with a NAME ending in '*' each write stores a new name NAME<i> instead,
// so a lost update shows as a missing name. Exits 1 when a write fails.
// With REPORT_FD the writer tells a watcher on that descriptor what it does, one byte each: 'S' when it
// is about to start its first write, 'W' after each completed write, so a test can act at points
// defined by the writer's progress rather than by the clock.

#include "platform/system/SettingsStore.h"
#include "tests/platform/SettingsPayload.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int reportFd = -1;

void report(char what) {
    if (reportFd >= 0 && ::write(reportFd, &what, 1) != 1) std::exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: settings-writer PATH NAME FIRST COUNT [REPORT_FD]\n");
        return 2;
    }
    kax::SettingsStore store(argv[1]);
    const std::string name = argv[2];
    const unsigned long first = std::strtoul(argv[3], nullptr, 10),
                        count = std::strtoul(argv[4], nullptr, 10);
    if (argc == 6) reportFd = std::atoi(argv[5]);
    report('S');
    for (unsigned long i = first; i < first + count; ++i) {
        bool ok;
        if (name.back() == '*') {
            ok = store.write(
                kax::SettingsStore::text(name.substr(0, name.size() - 1) + std::to_string(i), "1"));
        } else {
            const std::vector<uint8_t> payload = kax::settingsPayload(i);
            ok = store.write({kax::SettingsStore::text(name, std::to_string(i)),
                              kax::SettingsStore::binary(name + ".Payload", payload.data(), payload.size())});
        }
        if (!ok) return 1;
        report('W');
    }
    return 0;
}
