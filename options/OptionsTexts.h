// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the options board, the pause panel and the table's runs in each language, in code
// page 1252.

#include "resources/Language.h"

#include <cstdint>

namespace kax {

enum OptionText : uint32_t {
    TextSound,
    TextMusic,
    TextScreen,
    TextLanguage,
    TextRenderer,
    TextCrosshair,
    TextCaptions,
    TextKeyWeapon,
    TextKeyLeft,
    TextKeyRight,
    TextBack,
    TextOn,
    TextOff,
    TextFullScreen,
    TextWindowed,
    TextRendererAuto,
    TextRendererCpu,
    TextRendererGpu,
    TextCrosshairRed, // in the order of CrosshairColour
    TextCrosshairYellow,
    TextCrosshairWhite,
    TextCrosshairCyan,
    TextPressKey,
    TextNextStart,
    TextKeyFixed,
    TextBoardHint,
    TextResume,
    TextOptions,
    TextToHub,
    TextPausedHint,
    TextWatchRun,
    OptionTextCount
};

const char* optionText(OptionText text, Language language = currentLanguage());

} // namespace kax
