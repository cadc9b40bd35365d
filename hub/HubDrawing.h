// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub's drawn content besides its frames: the table (also with a row open for naming) and the
// rules view with its scrollbar.

#include "graphics/ImageSet.h"
#include "graphics/PixelFormatTable.h"
#include "hub/NameEditor.h"
#include "hub/RulesScroll.h"
#include "platform/display/Surface.h"
#include "table/HighscoreTable.h"

#include <string_view>
#include <vector>

namespace kax {

// The slots of the hub's image set.
enum HubImage : uint32_t {
    HubImageMenu = 0,       // "SpriteMenu": backgrounds and buttons
    HubImageTableFont = 1,  // "HiShowFont"
    HubImageNamingFont = 2, // "HiEnterFont": the row being named
    HubImageRulesFont = 3,  // "HiInstrFont"
};

// The ten rows, best at the top. With a naming row (0 to 9) that row is drawn in the naming font
// under the prompt "Dein Name:" ("Your name:"), its name in ten places with "." for the empty ones
// and the editor's caret, and the rows above it moved up to make room. namingRow -1: no row is
// being named. chosenRow (0 to 9, -1 none) is drawn in the naming font.
void drawTable(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
               const HighscoreTable& table, int32_t namingRow, const NameEditor& editor,
               int32_t chosenRow = -1);
// The baseline of a row of the table (0 the bottom one) while no row is being named.
int32_t tableRowBaseline(int32_t row);
// A mark before each row that has a recorded run (bit k for row k), and a line above the table
// saying they can be watched.
void drawRunMarks(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
                  uint32_t rowsWithRuns);

// The lines from the scroll's top line down, as many as fit the view, and the scrollbar.
void drawRules(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
               const std::vector<std::string_view>& lines, const RulesScroll& scroll);

} // namespace kax
