// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-demo-check DEMO ARCHIVE OUT: copies the demo to OUT when it reads to its end and was recorded
// with ARCHIVE; otherwise says why and fails, so that a changed archive cannot leave behind a demo
// that no longer plays.

#include "app/Demo.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: kax-demo-check DEMO ARCHIVE OUT\n", stderr);
        return 2;
    }
    const std::string demo = argv[1], archive = argv[2], out = argv[3];
    kax::DemoReader reader;
    if (const kax::Result<> opened = reader.open(demo); !opened) {
        std::fprintf(stderr, "kax-demo-check: %s\n", opened.reason().c_str());
        return 1;
    }
    kax::DemoFrame frame;
    while (reader.nextFrame(frame)) {
    }
    if (!reader.status()) {
        std::fprintf(stderr, "kax-demo-check: %s: %s\n", demo.c_str(), reader.status().reason().c_str());
        return 1;
    }
    if (const kax::Result<> matches = kax::demoMatchesArchive(reader.start(), {archive}); !matches) {
        std::fprintf(stderr, "kax-demo-check: %s: %s; record it anew with kax-record-e2e --attract %s\n",
                     demo.c_str(), matches.reason().c_str(), demo.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::copy_file(demo, out, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "kax-demo-check: %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
