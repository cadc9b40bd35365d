// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/KeyNames.h"

#include "dialogs/ui/UiSupport.h"
#include "platform/window/VirtualKeys.h"
#include "settings/GameKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <iterator>

namespace kax {
namespace {

// Translates in two directions: virtualKeyFromQt turns a Qt key press into a virtual key, and
// keyName turns a virtual key into text for the player. Both work through ranges and constant
// tables in a fixed order, where the first match wins, and end in a fallback: VkNone for a key
// that is not found, a hexadecimal number for one without a name. Nothing is kept between calls.
struct QtKeyVk {
    int key;
    uint8_t vk;
};

// Keys without a character.
constexpr QtKeyVk NamedKeys[] = {
    {Qt::Key_Backspace, VkBack},  {Qt::Key_Tab, VkTab},           {Qt::Key_Backtab, VkTab},
    {Qt::Key_Return, VkReturn},   {Qt::Key_Enter, VkReturn},      {Qt::Key_Shift, VkShift},
    {Qt::Key_Control, VkControl}, {Qt::Key_Alt, VkMenu},          {Qt::Key_AltGr, VkMenu},
    {Qt::Key_Pause, VkPause},     {Qt::Key_CapsLock, VkCapital},  {Qt::Key_Escape, VkEscape},
    {Qt::Key_Space, VkSpace},     {Qt::Key_PageUp, VkPrior},      {Qt::Key_PageDown, VkNext},
    {Qt::Key_End, VkEnd},         {Qt::Key_Home, VkHome},         {Qt::Key_Left, VkLeft},
    {Qt::Key_Up, VkUp},           {Qt::Key_Right, VkRight},       {Qt::Key_Down, VkDown},
    {Qt::Key_Print, VkSnapshot},  {Qt::Key_Insert, VkInsert},     {Qt::Key_Delete, VkDelete},
    {Qt::Key_NumLock, VkNumLock}, {Qt::Key_ScrollLock, VkScroll},
};

// The keypad's keys other than its digits.
constexpr QtKeyVk KeypadKeys[] = {
    {Qt::Key_Asterisk, VkMultiply}, {Qt::Key_Plus, VkAdd},      {Qt::Key_Minus, VkSubtract},
    {Qt::Key_Period, VkDecimal},    {Qt::Key_Comma, VkDecimal}, {Qt::Key_Slash, VkDivide},
    {Qt::Key_Enter, VkReturn},
};

// Punctuation by place: the window system's key codes are the kernel's input codes plus 8.
struct PlaceVk {
    // Compared directly with the event's native code, so the offset is already added in the table.
    uint32_t nativeScanCode;
    uint8_t vk;
};
// For example, kernel code 12 arrives as 20 and gives VkOemMinus.
constexpr uint32_t KernelCodeOffset = 8;
constexpr PlaceVk PlacedKeys[] = {
    {12 + KernelCodeOffset, VkOemMinus}, {13 + KernelCodeOffset, VkOemPlus},
    {26 + KernelCodeOffset, VkOem4},     {27 + KernelCodeOffset, VkOem6},
    {39 + KernelCodeOffset, VkOem1},     {40 + KernelCodeOffset, VkOem7},
    {41 + KernelCodeOffset, VkOem3},     {43 + KernelCodeOffset, VkOem5},
    {51 + KernelCodeOffset, VkOemComma}, {52 + KernelCodeOffset, VkOemPeriod},
    {53 + KernelCodeOffset, VkOem2},     {86 + KernelCodeOffset, VkOem102},
};

// Punctuation without a place, by what it is on a US keyboard.
constexpr QtKeyVk UsPunctuation[] = {
    {Qt::Key_Minus, VkOemMinus},    {Qt::Key_Equal, VkOemPlus},  {Qt::Key_BracketLeft, VkOem4},
    {Qt::Key_BracketRight, VkOem6}, {Qt::Key_Semicolon, VkOem1}, {Qt::Key_Apostrophe, VkOem7},
    {Qt::Key_QuoteLeft, VkOem3},    {Qt::Key_Backslash, VkOem5}, {Qt::Key_Comma, VkOemComma},
    {Qt::Key_Period, VkOemPeriod},  {Qt::Key_Slash, VkOem2},     {Qt::Key_Less, VkOem102},
};

template <typename Table>
uint8_t lookUp(const Table& table, int key) {
    for (const auto& entry : table)
        if (entry.key == key) return entry.vk;
    // Callers take VkNone as "not in this table" and go on to the next step, so no table may list
    // it as a real result.
    return VkNone;
}

struct VkLabel {
    uint8_t vk;
    const char* label;
};

// The labels German keyboards carry.
constexpr VkLabel Labels[] = {
    {VkBack, QT_TRANSLATE_NOOP("KeyNames", "Rücktaste")},
    {VkTab, QT_TRANSLATE_NOOP("KeyNames", "Tabulator")},
    {VkReturn, QT_TRANSLATE_NOOP("KeyNames", "Eingabe")},
    {VkShift, QT_TRANSLATE_NOOP("KeyNames", "Umschalt")},
    {VkControl, QT_TRANSLATE_NOOP("KeyNames", "Strg")},
    {VkMenu, QT_TRANSLATE_NOOP("KeyNames", "Alt")},
    {VkPause, QT_TRANSLATE_NOOP("KeyNames", "Pause")},
    {VkCapital, QT_TRANSLATE_NOOP("KeyNames", "Feststelltaste")},
    {VkEscape, QT_TRANSLATE_NOOP("KeyNames", "Esc")},
    {VkSpace, QT_TRANSLATE_NOOP("KeyNames", "Leertaste")},
    {VkPrior, QT_TRANSLATE_NOOP("KeyNames", "Bild auf")},
    {VkNext, QT_TRANSLATE_NOOP("KeyNames", "Bild ab")},
    {VkEnd, QT_TRANSLATE_NOOP("KeyNames", "Ende")},
    {VkHome, QT_TRANSLATE_NOOP("KeyNames", "Pos 1")},
    {VkLeft, QT_TRANSLATE_NOOP("KeyNames", "Pfeil links")},
    {VkUp, QT_TRANSLATE_NOOP("KeyNames", "Pfeil oben")},
    {VkRight, QT_TRANSLATE_NOOP("KeyNames", "Pfeil rechts")},
    {VkDown, QT_TRANSLATE_NOOP("KeyNames", "Pfeil unten")},
    {VkSnapshot, QT_TRANSLATE_NOOP("KeyNames", "Druck")},
    {VkInsert, QT_TRANSLATE_NOOP("KeyNames", "Einfg")},
    {VkDelete, QT_TRANSLATE_NOOP("KeyNames", "Entf")},
    {VkNumLock, QT_TRANSLATE_NOOP("KeyNames", "Num")},
    {VkScroll, QT_TRANSLATE_NOOP("KeyNames", "Rollen")},
};

// The tables hold only the marked source texts; translating at each call uses the translator
// installed at that moment.
QString translated(const char* text) {
    return QCoreApplication::translate("KeyNames", text);
}

} // namespace

// For example, Key_5 gives VkNumpad0 + 5 with the keypad flag and '5' without it.
uint8_t virtualKeyFromQt(int key, bool keypad, uint32_t nativeScanCode) {
    // The keypad comes first because Qt gives its digits and signs the same key codes as the main
    // block. Keypad keys found in neither step, such as the arrows, fall through and get the same
    // virtual key as their twins outside the keypad.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint8_t(VkNumpad0 + (key - Qt::Key_0));
        if (const uint8_t vk = lookUp(KeypadKeys, key); vk != VkNone) return vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint8_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint8_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return uint8_t(VkF1 + (key - Qt::Key_F1));
    if (const uint8_t vk = lookUp(NamedKeys, key); vk != VkNone) return vk;
    // Here the place decides and the character is ignored: native code 61 (53 + 8) gives VkOem2
    // even if the layout writes a minus there.
    for (const PlaceVk& placed : PlacedKeys)
        if (placed.nativeScanCode == nativeScanCode) return placed.vk;
    // The US table is used only without a native code. A real key at an unlisted place stays
    // VkNone, since its character says nothing certain about its place.
    return nativeScanCode == 0 ? lookUp(UsPunctuation, key) : uint8_t(VkNone);
}

uint8_t virtualKeyOf(const QKeyEvent& event) {
    return virtualKeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                            event.nativeScanCode());
}

// The order matters: labels are searched before vkToChar is asked, so a labelled key shows its
// label even if it also has a character.
QString keyName(uint8_t vk) {
    if (vk == GameKeyUnbound) return translated(QT_TRANSLATE_NOOP("KeyNames", "(keine)"));
    // The offset counts from F1, so VkF1 + 4 becomes "F5".
    if (vk >= VkF1 && vk <= VkF12) return QStringLiteral("F%1").arg(vk - VkF1 + 1);
    // One range covers the keypad's digits and its operators; the prefix tells them from the same
    // characters on the main block.
    if (vk >= VkNumpad0 && vk <= VkDivide) {
        return translated(QT_TRANSLATE_NOOP("KeyNames", "Ziffernblock %1")).arg(QChar(char(vkToChar(vk))));
    }
    for (const VkLabel& label : Labels)
        if (label.vk == vk) return translated(label.label);
    // 0 means that the key has no character; any other value is read as one Windows-1252 byte.
    if (const uint8_t character = vkToChar(vk); character != 0)
        return fromCp1252(std::string(1, char(character)));
    // Two hexadecimal digits, padded with a zero: 7 becomes "Taste 07".
    return translated(QT_TRANSLATE_NOOP("KeyNames", "Taste %1")).arg(vk, 2, 16, QChar('0'));
}

} // namespace kax
