// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a demo file. The reader takes every frame it can and stops
// for good at the first damaged or missing byte; a demo it reads to its end comes back the same
// through the writer, so a replay of a recorded demo sees what the recording saw.

#include "app/Demo.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool sameItem(const kax::DemoItem& a, const kax::DemoItem& b) {
    if (a.isState != b.isState) return false;
    if (a.isState) return a.state == b.state;
    return a.event.type == b.event.type && a.event.vk == b.event.vk && a.event.button == b.event.button &&
           a.event.x == b.event.x && a.event.y == b.event.y;
}

bool sameFrame(const kax::DemoFrame& a, const kax::DemoFrame& b) {
    if (a.elapsedMs != b.elapsedMs || a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!sameItem(a.items[i], b.items[i])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kax::DemoReader reader;
    if (const kax::Result<> opened = reader.openBytes({data, data + size}, "fuzz.dem"); !opened) {
        if (opened.reason().empty()) std::abort(); // a refusal always says why
        return 0;
    }
    std::vector<kax::DemoFrame> frames;
    for (kax::DemoFrame frame; reader.nextFrame(frame);) frames.push_back(frame);
    kax::DemoFrame after;
    if (reader.nextFrame(after) || reader.framesRead() != frames.size()) std::abort(); // the end stays
    if (!reader.status()) return 0;

    const std::string path = "/tmp/kax-demo-fuzz-" + std::to_string(getpid()) + ".dem";
    {
        kax::DemoWriter writer;
        if (!writer.open(path, reader.start())) return 0;
        for (const kax::DemoFrame& frame : frames) {
            for (const kax::DemoItem& item : frame.items) kax::copyItem(item, writer);
            writer.endFrame(frame.elapsedMs);
        }
    }
    kax::DemoReader again;
    if (!again.open(path) || !(again.start() == reader.start())) std::abort();
    size_t i = 0;
    for (kax::DemoFrame frame; again.nextFrame(frame); ++i)
        if (i >= frames.size() || !sameFrame(frame, frames[i])) std::abort();
    if (i != frames.size() || !again.status()) std::abort();
    unlink(path.c_str());
    return 0;
}
