// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as the settings file's text. What parses must come back the same
// through the writer, so nothing the game stores is lost or changed on the next start.

#include "platform/system/RegistryText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool sameDocument(const kax::RegistryDocument& a, const kax::RegistryDocument& b) {
    if (a.sections.size() != b.sections.size()) return false;
    for (size_t s = 0; s < a.sections.size(); ++s) {
        const auto& x = a.sections[s];
        const auto& y = b.sections[s];
        if (x.key != y.key || x.values.size() != y.values.size()) return false;
        for (size_t v = 0; v < x.values.size(); ++v)
            if (x.values[v].name != y.values[v].name || x.values[v].type != y.values[v].type ||
                x.values[v].data != y.values[v].data)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto document = kax::parseRegistryText(text);
    if (!document) return 0;
    auto again = kax::parseRegistryText(kax::writeRegistryText(*document));
    if (!again || !sameDocument(*document, *again)) std::abort();
    return 0;
}
