// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameScene.h"

#include "game/GameRandom.h"
#include "game/GameTables.h"
#include "game/ObjectTables.h"
#include "game/WordBoard.h"
#include "graphics/FontText.h"
#include "graphics/MaskTest.h"
#include "graphics/Screen.h"
#include "graphics/SpriteDraw.h"
#include "options/MenuContent.h"
#include "options/OptionsDrawing.h"
#include "options/OptionsSession.h"
#include "platform/system/Clock.h"
#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"
#include "resources/Language.h"
#include "settings/GameKeys.h"

#include <cstdio>

namespace kax {
namespace {

// The effects of the game.
enum GameEffect : uint32_t {
    EffectAreaMiss = 2, // "VantFireWall.mp3"
    EffectReload = 3,   // "ZekReload.mp3"
    EffectEmpty = 4,    // "ZekNo.mp3"
    EffectSingleMiss = 6,
    EffectCountdown = 8,
    EffectTimeBonus = 9,
};

// A hit object's sound is not started again while one of its voices is younger than this.
constexpr uint32_t HitSoundMinAge = 5000;
constexpr uint32_t FirstAmbientChannel = 2; // three ambient tracks follow
// The draw excludes its upper bound, so a pause between tracks lasts 10000 to 19999 ms.
constexpr uint32_t AmbientMinMs = 10000, AmbientMaxMs = 20000;
constexpr uint32_t CountdownFromMs = 5000;

constexpr float StartScroll = 1600.0f;
constexpr float KeyScrollSpeed = 0.5f; // pixels per ms
constexpr int32_t LeftEdge = 50, RightEdge = 590;
// Scroll speed in pixels per ms, growing with the depth into the edge strip: at x = 50 it is 0.3,
// at x = 0 it is 50 * 0.008 + 0.3 = 0.7.
constexpr float EdgeScrollBase = 0.3f, EdgeScrollPerPixel = 0.008f;

enum PanelState : uint8_t { PanelRising = 0, PanelShowing = 1, PanelSinking = 2, PanelHidden = 3 };
// Heights of the panel's text baseline; y grows downwards, so rising means going from 505 to 458.
constexpr float PanelBottom = 505.0f, PanelTop = 458.0f;
constexpr float PanelRiseSpeed = 0.08f, PanelSinkSpeed = 0.04f;
constexpr uint32_t PanelShowMs = 5000;
// A caption stays up for as long as its effect speaks, and a little longer.
constexpr uint32_t CaptionShowMs = 1500;
constexpr uint32_t WordMaxLength = WordBoardMaxLength;

// The words the two spoken effects say (content/audio/effects.sh), in each language.
struct Captions {
    const char* hurry;
    const char* timeBonus;
};
// Indexed by currentLanguage(), so the rows must stand in the order of the Language values, German
// first.
constexpr Captions SpokenCaptions[LanguageCount] = {{"Schnell!", "Zeitbonus!"}, {"Hurry!", "Time bonus!"}};

constexpr int32_t ScoreRight = 632, TimeLeft = 10, HudBaseline = 32;
// An area shot is tested with the very frame the pointer shows for that weapon, so what the player
// sees covered is what gets hit.
constexpr uint32_t FootprintFrame = PointerFrameAreaShot;
constexpr Rect ScreenClip = {0, 0, ScreenWidth, ScreenHeight};
constexpr const char* DemoText = "Demo";
constexpr int32_t DemoSignBaseline = 80, DemoNameBaseline = 110;

// Cuts towards zero. Drawing and hit tests both convert positions through this, so a shot meets an
// object exactly where it was drawn.
int32_t truncated(float value) {
    return int32_t(value);
}

Rect moved(const Rect& r, int32_t dx) {
    return {r.left + dx, r.top, r.right + dx, r.bottom};
}

} // namespace

// Only names the picture sets; enter and the first pause load them. The random generator is seeded
// here and not in startGame, so a further game started in the same scene continues the sequence.
GameScene::GameScene(Services& services)
    : services_(services), images_(gameImages), pointerImages_(applicationImages), menuImages_(menuImages) {
    SystemClock clock;
    seedGameRandom(clock.milliseconds());
}

void GameScene::enter(const SceneRequest&) {
    if (!images_.loaded()) { // else a new game from a running one
        images_.loadAll(services_.storage, services_.display);
        pointerImages_.loadAll(services_.storage, services_.display);
    }
    startGame();
}

// Ending the pause comes first: it stores the settings of an open options board and resumes the
// paused sound, so that neither state outlives the scene. Only then are the voices stopped and the
// pictures released.
void GameScene::leave() {
    setPaused(false);
    downInPause_.reset();
    services_.sound.stopAll();
    for (auto& layer : layers_) layer.clear();
    images_.releaseAll();
    pointerImages_.releaseAll();
    menuImages_.releaseAll();
}

// The pause wins over the weapon, since the menus need an arrow. A colour setting outside the
// table falls back to the plain crosshair instead of reading past its end.
PointerFrame GameScene::pointerFrame(int32_t, int32_t) const {
    constexpr PointerFrame Crosshairs[CrosshairColourCount] = {
        PointerFrameCrosshair, PointerFrameCrosshairYellow, PointerFrameCrosshairWhite,
        PointerFrameCrosshairCyan};
    if (paused_) return PointerFrameArrow;
    if (areaWeapon_) return PointerFrameAreaShot;
    const CrosshairColour colour = services_.settings.crosshairColour;
    return colour < CrosshairColourCount ? Crosshairs[colour] : PointerFrameCrosshair;
}

// Puts everything back to the start of a game, whether or not one was running. The layers must be
// reset before the spawn loop, because spawn puts the first objects straight into them.
void GameScene::startGame() {
    setPaused(false);
    downInPause_.reset();
    services_.sound.stopAll();
    for (auto& layer : layers_) layer.clear();
    for (uint32_t n = 0; n < LayerCount; ++n) layers_[n].reset(layerDescs[n]);
    for (uint32_t t = 0; t < SpawnTypeCount; ++t) {
        spawnCounts_[t] = 0;
        // Removing this draw would shift every later random choice, and a game repeated from its
        // seed would run differently.
        gameRandom();                                                              // drawn and not used
        // With the timer already at its period, the first runSpawnSlots call finds the slot due,
        // whatever the frame time.
        spawnTimers_[t] = spawnPeriods_[t] = GameSpawnRules[t].maxSeconds * 1000u; // fires in the first frame
        for (uint32_t i = 0; i < GameSpawnRules[t].initialCount; ++i) spawn(t);
        panelState_ = PanelHidden;
    }
    scroll_ = StartScroll;
    timeLeft_ = GameMs;
    lastCountdownSecond_ = 0;
    score_ = 0;
    areaWeapon_ = false;
    ammo_ = MagazineSize;
    ambientTimer_ = 0;
    ambientPeriod_ = gameRandomBetween(AmbientMinMs, AmbientMaxMs);
}

// Picks evenly among all factories of this spawn type across the layers: the first pass counts
// them, the second walks to the chosen one. Table n belongs to layer n, so the choice of factory
// also decides the layer. If no factory has the type, nothing is created or counted.
void GameScene::spawn(uint32_t type) {
    uint32_t total = 0;
    for (const FactoryTable& table : objectFactories)
        for (uint32_t i = 0; i < table.count; ++i) total += table.entries[i].spawnType == type;
    uint32_t k = gameRandomChoice(total);
    for (uint32_t n = 0; n < LayerCount; ++n) {
        const FactoryTable& table = objectFactories[n];
        for (uint32_t i = 0; i < table.count; ++i) {
            const ObjectFactory& factory = table.entries[i];
            if (factory.spawnType != type) continue;
            // Skips k matching factories. With three matches and k = 1, the first is passed and
            // lowers k to 0, and the second is created.
            if (k-- != 0) continue;
            GameLayer& layer = layers_[n];
            auto object = factory.create(factory, layerDescs[n]);
            (object->desc->inFront ? layer.front : layer.behind).push_back(std::move(object));
            // updateLayerObjects takes the object off this count again when it deletes it;
            // runSpawnSlots compares the count with maxAlive.
            ++spawnCounts_[type];
            if (GameSpawnRules[type].spawnSound != SpawnSilent)
                services_.sound.playEffect(GameSpawnRules[type].spawnSound, false, 0);
            return;
        }
    }
}

// One frame.

void GameScene::update(uint32_t elapsedMs) {
    play(elapsedMs);
    if (timeOver()) services_.scenes.switchScene({SceneHighscore, score_}); // the hub enters the score
}

// Runs one frame in a fixed order: clock and spawning, objects, scrolling, then drawing, so the
// picture shows this frame's positions. The paused branch returns before any step that uses
// elapsed time or draws a random number, so the game goes on exactly where it stopped.
void GameScene::play(uint32_t elapsedMs) {
    // The pictures are refreshed during a pause as well, since the frozen layers are still drawn
    // from them.
    images_.refresh(services_.storage, services_.display);
    pointerImages_.refresh(services_.storage, services_.display);
    if (paused_) { // the frozen frame under the pause panel
        menuImages_.refresh(services_.storage, services_.display);
        if (optionsOpen_) followWindowMode(options_, services_);
        drawLayers();
        drawPause();
        return;
    }
    countDown(elapsedMs);
    playAmbience(elapsedMs);
    runSpawnSlots(elapsedMs);
    for (auto& layer : layers_) updateLayerObjects(layer, elapsedMs, spawnCounts_);
    scrollByKeys(elapsedMs);
    scrollAtEdges(elapsedMs);
    drawLayers();
    movePanel(elapsedMs);
}

// Below the limit, each change of the whole second sounds once. From 5010 ms a 16 ms frame leads
// to 4994, so second 4 is the first heard, followed by 3, 2, 1 and 0.
void GameScene::countDown(uint32_t elapsedMs) {
    // The time is signed because the last frame may carry it below zero; drawHud then shows 0.
    timeLeft_ -= int32_t(elapsedMs);
    if (timeLeft_ > int32_t(CountdownFromMs)) return;
    const uint32_t second = uint32_t(timeLeft_ / 1000);
    if (second != lastCountdownSecond_) {
        lastCountdownSecond_ = second;
        services_.sound.playEffect(EffectCountdown, false, 0);
        showCaption(SpokenCaptions[currentLanguage()].hurry);
    }
}

void GameScene::playAmbience(uint32_t elapsedMs) {
    ambientTimer_ += elapsedMs;
    if (ambientTimer_ < ambientPeriod_) return;
    ambientTimer_ = 0;
    // The period is drawn before the track. Swapping the two draws would change the random
    // sequence for a given seed.
    ambientPeriod_ = gameRandomBetween(AmbientMinMs, AmbientMaxMs);
    const uint32_t channel = FirstAmbientChannel + gameRandomChoice(3);
    services_.sound.startMusic(channel);
}

// A due slot starts a new period even when it already holds maxAlive objects, so a place that
// becomes free waits for the next due time.
void GameScene::runSpawnSlots(uint32_t elapsedMs) {
    for (uint32_t t = 0; t < SpawnTypeCount; ++t) {
        spawnTimers_[t] += elapsedMs;
        if (spawnTimers_[t] < spawnPeriods_[t]) continue;
        spawnTimers_[t] = 0;
        // Whole seconds are drawn and the upper one is left out: bounds of 3 and 6 give 3000, 4000
        // or 5000 ms.
        spawnPeriods_[t] =
            gameRandomBetween(GameSpawnRules[t].minSeconds, GameSpawnRules[t].maxSeconds) * 1000u;
        if (spawnCounts_[t] < GameSpawnRules[t].maxAlive) spawn(t);
    }
}

// Asks for the key's present state rather than waiting for an event, so scrolling lasts as long as
// the key is held. An unbound action counts as not held.
bool GameScene::actionHeld(uint32_t action) const {
    const uint8_t vk = services_.settings.gameKeys[action];
    return vk != GameKeyUnbound && services_.keyboard.isKeyDown(vk);
}

void GameScene::scrollByKeys(uint32_t elapsedMs) {
    // Left wins when both keys are down. A 16 ms frame moves the view by 8 pixels.
    if (actionHeld(GameKeyScrollLeft))
        scrollBy(-float(elapsedMs) * KeyScrollSpeed);
    else if (actionHeld(GameKeyScrollRight))
        scrollBy(float(elapsedMs) * KeyScrollSpeed);
}

// Runs after the key scrolling and adds to it, so a key and the pointer at the same edge scroll
// faster together, and at opposite edges they work against each other.
void GameScene::scrollAtEdges(uint32_t elapsedMs) {
    if (!services_.mouse.pointerSeen) return; // a stale place would carry the view away
    const int32_t x = services_.mouse.pointerX;
    if (x <= LeftEdge)
        scrollBy(-(float(LeftEdge - x) * EdgeScrollPerPixel + EdgeScrollBase) * float(elapsedMs));
    else if (x >= RightEdge)
        scrollBy((float(x - RightEdge) * EdgeScrollPerPixel + EdgeScrollBase) * float(elapsedMs));
}

// All scrolling goes through here, which keeps scroll_ between 0 and LayerScrollRange; drawLayers
// and fire depend on that when they turn it into an unsigned number.
void GameScene::scrollBy(float pixels) {
    scroll_ += pixels;
    if (scroll_ < 0) scroll_ = 0;
    if (scroll_ > float(LayerScrollRange)) scroll_ = float(LayerScrollRange);
}

// Draws the farthest layer first, so nearer ones cover it. The layer hands over its own offset:
// ordinary objects are shifted by it here, while customDraw objects receive it and place
// themselves.
void GameScene::drawLayers() {
    Surface* back = services_.display.back.get();
    if (back == nullptr || !images_.loaded()) return;
    for (auto& layer : layers_)
        layer.draw(*back, images_, uint32_t(truncated(scroll_)), [&](GameObject& object, uint32_t offset) {
            if (object.desc->customDraw)
                object.draw(*back, images_, offset);
            else
                drawFrameAt(*back, images_, object.desc->slot, object.frame,
                            truncated(object.x) - int32_t(offset), truncated(object.y));
        });
}

void GameScene::movePanel(uint32_t elapsedMs) {
    switch (panelState_) {
    case PanelRising:
        panelY_ -= float(elapsedMs) * PanelRiseSpeed;
        // The test cuts the fraction, so it is met as soon as the panel is above 459, after a
        // little more than 46 / 0.08 = 575 ms. Setting the exact top then removes any overshoot.
        if (truncated(panelY_) <= int32_t(PanelTop)) {
            panelY_ = PanelTop;
            panelState_ = PanelShowing;
            panelTimer_ = 0;
        }
        break;
    case PanelShowing:
        panelTimer_ += elapsedMs;
        if (panelTimer_ >= panelShowMs_) panelState_ = PanelSinking;
        break;
    case PanelSinking:
        panelY_ += float(elapsedMs) * PanelSinkSpeed;
        // Sinking from 458 until the cut value passes 505 takes 48 pixels, about 1200 ms at 0.04.
        if (truncated(panelY_) > int32_t(PanelBottom)) panelState_ = PanelHidden;
        break;
    default:
        break;
    }
}

// Input.

void GameScene::onKey(uint8_t vk, bool down) {
    // Game commands act when the key is released; a press matters only to the menus of the pause.
    if (down) {
        if (paused_) onPausedKeyDown(vk);
        return; // releases act
    }
    // A key pressed for a menu must not also act on its release. Otherwise the Escape that closes
    // the options board would leave the scene a moment later.
    if (downInPause_.test(vk)) {
        downInPause_.reset(vk);
        return;
    }
    if (vk == VkPause || vk == 'P') {
        setPaused(!paused_);
    } else if (vk == VkEscape) {
        services_.scenes.switchScene(SceneHighscore);
    } else if (vk == services_.settings.gameKeys[GameKeySwitchWeapon] && !paused_) {
        areaWeapon_ = !areaWeapon_;
    }
}

// The pause holds the game clock, the objects, spawning, scrolling and the sound where they are, and
// shows its panel.
void GameScene::setPaused(bool paused) {
    // An open board is closed first, while the pause still holds, so its settings are stored
    // however the pause ends.
    if (paused_ && !paused) closeOptions();
    if (paused && !paused_) {
        // The menu pictures are loaded at the first pause and kept until leave, so later pauses
        // open without loading.
        if (!menuImages_.loaded()) menuImages_.loadAll(services_.storage, services_.display);
        pausePanel_.open();
    }
    paused_ = paused;
    SceneSound& sound = services_.sound;
    // The sound's state is tracked apart from paused_, so a repeated call does nothing and resume
    // follows only a pause that really reached the sound.
    if (paused_ == soundPaused_ || !sound.available()) return;
    soundPaused_ = paused_;
    if (paused_)
        sound.pause();
    else
        sound.resume();
}

// Pause and P go on to their release, which resumes; Escape too, which leaves for the hub, unless
// the options board is open: there it closes the board. A game key waiting on the board takes any key.
void GameScene::onPausedKeyDown(uint8_t vk) {
    // Returning without marking the key in downInPause_ is what lets its release reach onKey and
    // act there. While the board waits for a key, even P and Pause are marked and go to the board.
    const bool fixedUse = vk == VkPause || vk == 'P' || (vk == VkEscape && !optionsOpen_);
    if (fixedUse && !(optionsOpen_ && options_.waitingForKey())) return;
    // Must be read before the key is marked below, or every press would look like a repeat. The
    // pause panel ignores repeats; the board is told of them and decides itself.
    const bool repeat = downInPause_.test(vk) || services_.keyboard.isKeyDown(vk);
    downInPause_.set(vk);
    if (optionsOpen_) {
        // Copied before the board handles the key, because applyOptions is given the old values
        // along with the new ones.
        const OptionValues before = options_.values();
        takeBoardOutcome(before, options_.onKey(vk, repeat));
    } else if (!repeat) {
        takePauseChoice(pausePanel_.onKey(vk));
    }
}

// Shared by keys, pad and mouse, so a choice has the same effect whichever way it is made. Leaving
// for the hub does not lift the pause here; leave does that.
void GameScene::takePauseChoice(PauseChoice choice) {
    switch (choice) {
    case PauseResume:
        setPaused(false);
        break;
    case PauseOptions:
        openOptions(options_, services_);
        optionsOpen_ = true;
        break;
    case PauseToHub:
        services_.scenes.switchScene(SceneHighscore);
        break;
    default:
        break;
    }
}

// A change takes effect at once but is stored only when the board closes, not at each step.
void GameScene::takeBoardOutcome(const OptionValues& before, BoardOutcome outcome) {
    if (outcome == BoardOutcome::Changed) applyOptions(before, options_, services_);
    if (outcome == BoardOutcome::Closed) closeOptions();
}

// Reached both from the board and from setPaused; the flag makes sure the options are stored once
// for each opening.
void GameScene::closeOptions() {
    if (!optionsOpen_) return;
    optionsOpen_ = false;
    storeOptions(options_, services_);
}

// Returns true when the button belonged to a menu. The release is claimed too, though it does
// nothing, so that the caller does not take it for something else.
bool GameScene::onPadButton(uint8_t button, bool down) {
    if (!paused_ || !menuTakesPadButton(button)) return false;
    if (!down) return true;
    if (optionsOpen_) {
        const OptionValues before = options_.values();
        takeBoardOutcome(before, options_.onPadButton(button));
    } else {
        takePauseChoice(pausePanel_.onPadButton(button));
    }
    return true;
}

void GameScene::onMouseMove(int32_t x, int32_t y) {
    if (!paused_) return;
    if (optionsOpen_)
        options_.onPointer(x, y);
    else
        pausePanel_.onPointer(x, y);
}

void GameScene::onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) {
    if (paused_) {
        // The menus take only presses of button 0.
        if (!down || button != 0) return;
        if (optionsOpen_) {
            const OptionValues before = options_.values();
            takeBoardOutcome(before, options_.onClick(x, y));
        } else {
            takePauseChoice(pausePanel_.onClick(x, y));
        }
        return;
    }
    if (!down) return;
    if (button != 0) { // the reload button
        // A reload is accepted only with an empty magazine; with rounds left the button does
        // nothing and makes no sound.
        if (ammo_ != 0) return;
        if (!areaWeapon_) ammo_ = MagazineSize;
        services_.sound.playEffect(EffectReload, false, 0);
    } else if (areaWeapon_) {
        areaShot(x, y);
    } else {
        singleShot(x, y);
    }
}

// Shots.

void GameScene::singleShot(int32_t x, int32_t y) {
    if (ammo_ == 0) {
        services_.sound.playEffect(EffectEmpty, false, 0);
        return;
    }
    Shot shot;
    shot.x = x;
    shot.y = y;
    if (!fire(shot)) services_.sound.playEffect(EffectSingleMiss, false, 0);
    --ammo_;
}

// Uses no ammunition. Without a placed footprint there is nothing to test against, so the shot is
// dropped silently.
void GameScene::areaShot(int32_t x, int32_t y) {
    Shot shot;
    shot.area = true;
    if (!frameRect(pointerImages_, 0, FootprintFrame, x, y, shot.footprint, &shot.footprintSlot)) return;
    if (!fire(shot)) services_.sound.playEffect(EffectAreaMiss, false, 0);
}

// The shot and the frame must be in the same coordinates, which is why fire first moves the shot
// into each layer's world.
bool GameScene::Shot::hits(const ImageSlot& slot, const FramePlacement& frame) const {
    return area ? footprintHitsFrame(*footprintSlot, footprint, slot, frame)
                : pointHitsFrame(slot, frame, x, y);
}

// Through the layers from the nearest until one ends the shot; true when something was hit.
bool GameScene::fire(const Shot& onScreen) {
    // Within a layer the order is front objects, tiles, objects behind. A tile that is hit ends
    // the shot as a miss, so the tiles give cover to what stands behind them and to all farther
    // layers.
    for (uint32_t n = LayerCount; n-- > 0;) {
        GameLayer& layer = layers_[n];
        if (layer.desc == nullptr) continue;
        const int32_t offset = int32_t(layer.offset(uint32_t(truncated(scroll_))));
        // Each layer starts again from the screen position, since every layer has its own offset.
        // A shot at screen x 300 in a layer offset by 800 is tested at x 1100.
        Shot shot = onScreen;
        shot.x += offset;
        shot.footprint.rect = moved(onScreen.footprint.rect, offset);
        if (shotHitsList(layer, layer.front, shot)) return true;
        // The opaque background stops a single shot; an area shot still meets what is behind.
        if (!layer.desc->keyed) return shot.area && shotHitsList(layer, layer.behind, shot);
        if (shotHitsWall(*layer.desc, shot)) return false;
        if (shotHitsList(layer, layer.behind, shot)) return true;
    }
    return false;
}

// Tiles are all requested at 0, 0, so their places along the layer come from the frames
// themselves. A layer without tiles never blocks a shot.
bool GameScene::shotHitsWall(const LayerDesc& desc, const Shot& shot) const {
    for (uint32_t i = 0; i < desc.tileCount; ++i) {
        FramePlacement tile;
        const ImageSlot* slot = nullptr;
        if (frameRect(images_, desc.slot, desc.tiles[i], 0, 0, tile, &slot) && shot.hits(*slot, tile))
            return true;
    }
    return false;
}

// The newest object is drawn on top, so it is tried first.
bool GameScene::shotHitsList(GameLayer& layer, std::vector<std::unique_ptr<GameObject>>& list,
                             const Shot& shot) {
    for (size_t i = list.size(); i-- > 0;) {
        GameObject& object = *list[i];
        const ObjectDesc& desc = *object.desc;
        if (!desc.shootable) continue;
        FramePlacement placement;
        const ImageSlot* slot = nullptr;
        if (!frameRect(images_, desc.slot, object.frame, truncated(object.x), truncated(object.y), placement,
                       &slot) ||
            !shot.hits(*slot, placement))
            continue;
        // The object decides whether the shot takes effect. Even if it refuses, it still plays its
        // sound and ends the shot, so it shields what lies behind it.
        const bool tookEffect = shot.area ? object.onAreaShot(*this) : object.onSingleShot(*this);
        const int32_t points = shot.area ? desc.pointsArea : desc.pointsSingle;
        // Points may be negative, for penalties; only zero gives no floating text.
        if (tookEffect && points != 0) {
            const Rect& r = shot.footprint.rect;
            if (shot.area)
                scoreHit(layer, points, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            else
                scoreHit(layer, points, shot.x, shot.y);
        }
        const uint8_t sound = shot.area ? desc.soundArea : desc.soundSingle;
        if (sound < ObjectNoSound) services_.sound.playEffect(sound, false, HitSoundMinAge);
        // The loop must end here: scoreHit may have added a text to this same list, which can move
        // the vector's storage.
        return true;
    }
    return false;
}

// The position is in the layer's world, so the text scrolls along with the layer that was hit. 25
// points with a bonus of 10 seconds read "25 + 10 Sec"; bonus is used only when addScore has set
// it.
void GameScene::scoreHit(GameLayer& layer, int32_t points, int32_t x, int32_t y) {
    uint32_t bonus = 0;
    char text[FloatingText::TextSize];
    if (addScore(points, bonus))
        std::snprintf(text, sizeof text, "%2d + %2u Sec", int(points), unsigned(bonus));
    else
        std::snprintf(text, sizeof text, "%2d", int(points));
    createFloatingText(layer, x, y, text);
}

void GameScene::createFloatingText(GameLayer& layer, int32_t x, int32_t y, const char* text) {
    layer.behind.push_back(std::make_unique<FloatingText>(float(x), float(y), text));
}

bool GameScene::addScore(int32_t points, uint32_t& bonusSeconds) {
    score_ += points;
    // The score does not fall below zero, and a penalty that is cut off this way cannot earn a
    // time bonus.
    if (score_ < 0) {
        score_ = 0;
        return false;
    }
    for (const TimeBonus& bonus : GameTimeBonuses) {
        // The score must land exactly on the bonus value: for a bonus at 500, going from 490 to
        // 515 earns nothing.
        if (score_ != bonus.score) continue;
        bonusSeconds = bonus.seconds;
        timeLeft_ += int32_t(bonus.seconds * 1000);
        // Lets the countdown sound afresh. If second 4 was the last one heard and a bonus adds ten
        // seconds, the next countdown could begin at 4 again and would otherwise stay silent.
        lastCountdownSecond_ = 0;
        services_.sound.playEffect(EffectTimeBonus, false, 0);
        showCaption(SpokenCaptions[currentLanguage()].timeBonus);
        return true;
    }
    return false;
}

// A word replaces whatever the panel shows, including another word, and starts again from the
// bottom.
void GameScene::showWord(const char* word, bool bad) {
    raisePanel(word, bad, PanelShowMs);
    captionShown_ = false;
}

// A word on the board is not covered by a caption; the same caption again keeps itself up.
void GameScene::showCaption(const char* caption) {
    if (!services_.settings.captions) return;
    if (panelState_ != PanelHidden && !captionShown_) return;
    if (panelState_ != PanelHidden && word_ == caption) {
        // The height is kept, so a sinking caption turns round where it is. One already at the top
        // is caught by movePanel in the next frame, which restarts its showing time.
        if (panelState_ != PanelRising) panelState_ = PanelRising; // back up from where it is
        return;
    }
    raisePanel(caption, false, CaptionShowMs);
    captionShown_ = true;
}

// The font has to be chosen before the text is centred, because the width depends on it. The
// showing time starts later, when movePanel has brought the panel to the top.
void GameScene::raisePanel(const char* text, bool bad, uint32_t showMs) {
    wordIsBad_ = bad;
    word_ = text;
    panelState_ = PanelRising;
    panelY_ = PanelBottom;
    panelShowMs_ = showMs;
    // The font for bad words is the slot after the good one in both sizes, so bad adds 1: 6
    // becomes 7, and 10 becomes 11.
    panelFont_ = GameSlotWordGood + bad;
    if (!fitsWordBoard(fontOf(panelFont_), text)) panelFont_ = GameSlotWordGoodSmall + bad;
    panelX_ = WordBoardCentre - int32_t(textWidth(fontOf(panelFont_), text, WordMaxLength)) / 2;
}

// Gives an empty view when the slot cannot be found, so a word can be raised without its font
// picture.
FontView GameScene::fontOf(uint32_t slot) const {
    const ImageSlot* font = images_.find(slot);
    return font != nullptr ? FontView::of(*font) : FontView{};
}

// The head-up display, drawn over the pointer.

void GameScene::drawHud() {
    Surface* back = services_.display.back.get();
    if (back == nullptr || !images_.loaded()) return;
    const FontView scoreFont = FontView::of(images_.slot(GameSlotScore));
    char text[32];
    std::snprintf(text, sizeof text, "%2d", int(score_));
    // The score is aligned to the right: its start moves left as the number gets wider.
    drawText(images_, *back, GameSlotScore, text, sizeof text,
             ScoreRight - int32_t(textWidth(scoreFont, text, sizeof text)), HudBaseline);
    const int32_t seconds = timeLeft_ > 0 ? timeLeft_ / 1000 : 0;
    // Minutes and two-digit seconds: 65999 ms is cut to 65 seconds and shown as " 1:05".
    std::snprintf(text, sizeof text, "%2d:%2.2d", int(seconds / 60), int(seconds % 60));
    drawText(images_, *back, GameSlotScore, text, sizeof text, TimeLeft, HudBaseline);
    const ImageSlot& panel = images_.slot(GameSlotPanel);
    // The second bound keeps the index within the magazine's places, whatever ammo_ holds.
    for (uint32_t i = 0; i < ammo_ && i < MagazineSize; ++i) {
        FramePlacement cartridge;
        if (panel.surface && frameRect(images_, GameSlotPanel, 0, GameCartridgePlaces[i].x,
                                       GameCartridgePlaces[i].y, cartridge))
            blitFrame(*back, cartridge, *panel.surface, true);
    }
    if (panelState_ != PanelHidden)
        drawText(images_, *back, panelFont_, word_, WordMaxLength, panelX_, truncated(panelY_), &ScreenClip);
    if (demoSign_) {
        drawCentred(GameSlotWordBad, DemoText, DemoSignBaseline);
        if (!demoName_.empty()) drawCentred(GameSlotWordGood, demoName_.c_str(), DemoNameBaseline);
    }
}

// Uses the back surface and the font slot without testing them; drawHud, its caller, has already
// checked that the surface exists and the pictures are loaded.
void GameScene::drawCentred(uint32_t font, const char* text, int32_t baseline) {
    Surface* back = services_.display.back.get();
    const int32_t width = int32_t(textWidth(FontView::of(images_.slot(font)), text, WordMaxLength));
    drawText(images_, *back, font, text, WordMaxLength, (ScreenWidth - width) / 2, baseline, &ScreenClip);
}

// Comes after drawLayers in a paused frame, so the menu lies over the frozen game. The options
// board takes the place of the pause panel while it is open.
void GameScene::drawPause() {
    Surface* back = services_.display.back.get();
    if (back == nullptr || !menuImages_.loaded()) return;
    if (optionsOpen_)
        drawOptionsBoard(menuImages_, *back, options_);
    else
        drawPausePanel(menuImages_, *back, pausePanel_);
}

} // namespace kax
