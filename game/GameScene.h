// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 90-second game: five parallax layers with their objects, scrolling by keys or at the screen
// edges, the single shot with its magazine and the unlimited area shot, the score with its exact-score
// time bonuses, the letters' word panel, the countdown and the ambient music, and a pause.

#include "game/GameContent.h"
#include "game/GameObject.h"
#include "graphics/FontText.h"
#include "graphics/ImageSet.h"
#include "graphics/SpriteDraw.h"
#include "options/OptionsBoard.h"
#include "options/PausePanel.h"
#include "scene/Services.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>

namespace kax {

class GameScene final : public Scene, public ObjectHost {
public:
    static constexpr int32_t GameMs = 90000;
    static constexpr uint32_t MagazineSize = 5;

    explicit GameScene(Services& services);

    // Loads the pictures unless the game runs already, and starts a new game.
    void enter(const SceneRequest& request) override;
    void leave() override;
    // One frame of play; at the end of the time the game asks for the hub with its score.
    void update(uint32_t elapsedMs) override;
    void onKey(uint8_t vk, bool down) override;
    void onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) override;
    void onMouseMove(int32_t x, int32_t y) override;
    // While paused the d-pad, A and B work the pause panel and the options board.
    bool onPadButton(uint8_t button, bool down) override;
    // The arrow while paused, else the net or the crosshair in the colour the settings hold.
    PointerFrame pointerFrame(int32_t, int32_t) const override;
    void drawOverPointer() override { drawHud(); }

    // Every switch to the game starts a new one, also from a running game.
    void startGame();
    // The score, the time, the cartridges, the word panel, the pause sign and the demo's sign.
    void drawHud();
    // The game is a demo playing by itself: a "Demo" sign says so.
    // With a name (a table row's run being watched) the name stands under the sign.
    void showDemoSign(bool on, std::string name = {}) {
        demoSign_ = on;
        demoName_ = std::move(name);
    }
    bool demoSignShown() const { return demoSign_; }
    const std::string& demoName() const { return demoName_; }
    void showWord(const char* word, bool bad) override;
    // With captions on, a spoken effect's words go up on the word board too.
    void showCaption(const char* caption);
    // Adds points (never below 0); an exact score of the bonus table adds its seconds to the time.
    bool addScore(int32_t points, uint32_t& bonusSeconds);
    // Adds one object of the spawn type from a factory chosen at random.
    void spawn(uint32_t type);

    bool timeOver() const { return timeLeft_ <= 0; }
    int32_t score() const { return score_; }
    int32_t timeLeft() const { return timeLeft_; }
    bool areaWeapon() const { return areaWeapon_; }
    uint32_t ammo() const { return ammo_; }
    bool paused() const { return paused_; }
    // While paused: the options board is open over the pause panel.
    bool optionsOpen() const { return optionsOpen_; }
    const PausePanel& pausePanel() const { return pausePanel_; }
    const OptionsBoard& optionsBoard() const { return options_; }
    float scroll() const { return scroll_; }
    uint8_t panelState() const { return panelState_; }
    const char* word() const { return word_; }
    uint32_t panelFont() const { return panelFont_; }
    int32_t panelX() const { return panelX_; }
    const SpawnCounts& spawnCounts() const { return spawnCounts_; }
    std::array<GameLayer, LayerCount>& layers() { return layers_; }
    const ImageSet& images() const { return images_; }

    // For tests: a game in a given state.
    void setScore(int32_t score) { score_ = score; }
    void setTimeLeft(int32_t ms) { timeLeft_ = ms; }
    void setAreaWeapon(bool on) { areaWeapon_ = on; }
    void setAmmo(uint32_t ammo) { ammo_ = ammo; }
    void setScroll(float scroll) { scroll_ = scroll; }

private:
    void play(uint32_t elapsedMs);
    void countDown(uint32_t elapsedMs);
    void playAmbience(uint32_t elapsedMs);
    void runSpawnSlots(uint32_t elapsedMs);
    void scrollByKeys(uint32_t elapsedMs);
    void scrollAtEdges(uint32_t elapsedMs);
    void scrollBy(float pixels);
    void drawLayers();
    void movePanel(uint32_t elapsedMs);
    // Starts the word board's text rising, in the word font's size that fits it.
    void raisePanel(const char* text, bool bad, uint32_t showMs);
    FontView fontOf(uint32_t slot) const; // empty while the pictures are not loaded
    void setPaused(bool paused);
    // The pause's key downs, and what the panel or the board made of a press.
    void onPausedKeyDown(uint8_t vk);
    void takePauseChoice(PauseChoice choice);
    void takeBoardOutcome(const OptionValues& before, BoardOutcome outcome);
    void closeOptions();
    void drawPause();
    // A line of the head-up display in the middle of the screen.
    void drawCentred(uint32_t font, const char* text, int32_t baseline);
    bool actionHeld(uint32_t action) const;

    // A single shot's point or an area shot's footprint, on screen or in a layer's world.
    struct Shot {
        bool area = false;
        int32_t x = 0, y = 0;
        const ImageSlot* footprintSlot = nullptr;
        FramePlacement footprint;
        bool hits(const ImageSlot& slot, const FramePlacement& frame) const;
    };
    void singleShot(int32_t x, int32_t y);
    void areaShot(int32_t x, int32_t y);
    bool fire(const Shot& onScreen);
    bool shotHitsWall(const LayerDesc& desc, const Shot& shot) const;
    bool shotHitsList(GameLayer& layer, std::vector<std::unique_ptr<GameObject>>& list, const Shot& shot);
    // Scores a hit and shows its points where it struck.
    void scoreHit(GameLayer& layer, int32_t points, int32_t x, int32_t y);
    void createFloatingText(GameLayer& layer, int32_t x, int32_t y, const char* text);

    Services& services_;
    ImageSet images_;
    ImageSet pointerImages_; // the area shot's footprint is a pointer frame
    ImageSet menuImages_;    // the pause panel's and the options board's, loaded at the first pause
    std::array<GameLayer, LayerCount> layers_;
    float scroll_ = 1600.0f;
    bool paused_ = false;
    bool demoSign_ = false;
    std::string demoName_;
    bool soundPaused_ = false;
    PausePanel pausePanel_;
    OptionsBoard options_;
    bool optionsOpen_ = false;
    std::bitset<256> downInPause_; // keys whose press the pause took: their release does nothing
    int32_t timeLeft_ = GameMs;
    uint32_t lastCountdownSecond_ = 0;
    int32_t score_ = 0;
    bool areaWeapon_ = false;
    uint32_t ammo_ = MagazineSize;
    const char* word_ = "";
    bool captionShown_ = false;
    uint32_t panelFont_ = GameSlotWordGood;
    uint32_t panelShowMs_ = 0;
    uint32_t panelTimer_ = 0;
    bool wordIsBad_ = false;
    int32_t panelX_ = 0;
    float panelY_ = 0;
    uint8_t panelState_ = 3;
    uint32_t ambientPeriod_ = 0;
    uint32_t ambientTimer_ = 0;
    SpawnCounts spawnCounts_ = {};
    std::array<uint32_t, SpawnTypeCount> spawnTimers_ = {};
    std::array<uint32_t, SpawnTypeCount> spawnPeriods_ = {};
};

} // namespace kax
