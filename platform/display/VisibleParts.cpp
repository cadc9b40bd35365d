// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/VisibleParts.h"

#include <algorithm>

namespace kax {
namespace {

// Within one band every cover spans the band's full height, so what is left is a set of
// horizontal gaps between the covers' x ranges, found by walking them from left to right.
void addBandGaps(const Rect& area, int32_t top, int32_t bottom, const std::vector<Rect>& covers,
                 std::vector<Rect>& out) {
    int32_t x = area.left;
    while (x < area.right) {
        // The cover that starts at or before x and reaches furthest right, else the nearest one to
        // the right of x.
        int32_t reach = x, nextLeft = area.right;
        for (const Rect& c : covers) {
            if (c.top > top || c.bottom < bottom || c.right <= x) continue;
            if (c.left <= x)
                reach = std::max(reach, c.right);
            else
                nextLeft = std::min(nextLeft, c.left);
        }
        if (reach > x) {
            x = reach;
            continue;
        }
        out.push_back({x, top, nextLeft, bottom});
        x = nextLeft;
    }
}

} // namespace

void visibleParts(const Rect& area, const std::vector<Rect>& covers, std::vector<Rect>& out,
                  std::vector<int32_t>& scratch) {
    out.clear();
    if (area.empty()) return;
    // Band edges: the area's own and every cover edge inside it.
    std::vector<int32_t>& edges = scratch;
    edges.assign({area.top, area.bottom});
    for (const Rect& c : covers) {
        if (c.top > area.top && c.top < area.bottom) edges.push_back(c.top);
        if (c.bottom > area.top && c.bottom < area.bottom) edges.push_back(c.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const size_t first = out.size();
        addBandGaps(area, edges[i], edges[i + 1], covers, out);
        // A band whose gaps match the band above only extends it: fewer, taller parts.
        const size_t count = out.size() - first;
        if (first >= count && count > 0 &&
            std::equal(out.begin() + long(first), out.end(), out.begin() + long(first - count),
                       [](const Rect& lower, const Rect& upper) {
                           return lower.left == upper.left && lower.right == upper.right &&
                                  upper.bottom == lower.top;
                       })) {
            for (size_t k = 0; k < count; ++k) out[first - count + k].bottom = edges[i + 1];
            out.resize(first);
        }
    }
}

} // namespace kax
