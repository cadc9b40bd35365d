// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsSession.h"

namespace kax {

// Moves option values between the board and the running game. Opening fills the board from the
// run, each change is compared with the values before it so that only real differences reach sound
// and window mode, and storing copies the board into the settings and then into the store.
void openOptions(OptionsBoard& board, Services& services) {
    const OptionValues values =
        optionValuesOf(services.settings, currentLanguage(), services.controls.fullScreen());
    OptionValues running = values;
    running.renderer = uint32_t(services.display.renderer); // the renderer chosen at start
    board.open(values, running, services.sound.available());
}

void applyOptions(const OptionValues& before, const OptionsBoard& board, Services& services) {
    const OptionValues& values = board.values();
    if (values.sound != before.sound && services.sound.available())
        services.sound.setSwitchedOn(values.sound);
    if (values.music != before.music) {
        services.sound.setMusicEnabled(values.music);
        if (!values.music) services.sound.stopAll(); // the track playing now ends too
    }
    if (values.fullScreen != before.fullScreen) services.controls.setFullScreen(values.fullScreen);
    services.settings.crosshairColour = values.crosshair;
    services.settings.captions = values.captions;
    services.settings.gameKeys = values.keys;
}

void followWindowMode(OptionsBoard& board, const Services& services) {
    board.followWindowMode(services.controls.fullScreen());
}

void storeOptions(OptionsBoard& board, Services& services) {
    // Must come first: the two calls below read board.values(), which would otherwise miss a
    // window mode switched since the last frame.
    followWindowMode(board, services);
    applyOptionValues(board.values(), services.settings);
    // After a failed write the board is not marked as stored.
    if (storeOptionValues(services.settingsStore, board.values(), board.chosen())) board.markStored();
}

} // namespace kax
