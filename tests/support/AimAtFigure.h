// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen point on a walking figure of the running game, for tests and demos that want their shots
// to score.

#include "game/GameScene.h"
#include "graphics/MaskTest.h"
#include "graphics/SpriteDraw.h"

#include <optional>
#include <vector>

namespace kax {

// A point on one of the walking figures in view (pick turns the choice among them), if one is:
// the first of its picture's points, or with middle the middle one, which a shot a pixel off
// still hits.
inline std::optional<Point> aimAtFigure(GameScene& game, uint32_t pick, bool middle = false) {
    auto& layers = game.layers();
    const uint32_t scroll = uint32_t(game.scroll());
    for (uint32_t n = 3; n >= 1; --n)
        for (const auto* list : {&layers[n].front, &layers[n].behind})
            for (size_t i = 0; i < list->size(); ++i) {
                const GameObject& object = *(*list)[(i + pick) % list->size()];
                FramePlacement placement;
                const ImageSlot* slot = nullptr;
                const int32_t x = int32_t(object.x) - int32_t(layers[n].offset(scroll)),
                              y = int32_t(object.y);
                if (object.desc->spawnType != 0 || x < 60 || x > 580 || y < 40 || y > 440 ||
                    !frameRect(game.images(), object.desc->slot, object.frame, x, y, placement, &slot))
                    continue;
                const Rect& r = placement.rect;
                std::vector<Point> points;
                for (int32_t py = r.top; py < r.bottom; ++py)
                    for (int32_t px = r.left; px < r.right; ++px)
                        if (pointHitsFrame(*slot, placement, px, py)) {
                            if (!middle) return Point{px, py};
                            points.push_back({px, py});
                        }
                if (!points.empty()) return points[points.size() / 2];
            }
    return std::nullopt;
}

} // namespace kax
