// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The name editor: overtype at the cursor, the editing keys, the last place, and the blink.

#include "hub/NameEditor.h"

#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// Feeds key sequences to a name editor and compares the resulting name and cursor, then checks the
// caret's blink by elapsed time. Each case sets a name on an entry, calls start() to put the
// cursor at place 0 and sends its keys in order. The name is read back from the entry handed to
// onKey, the cursor from the editor, so a key that changes one but not the other still shows.
struct EditCase {
    const char* what;
    const char* name;          // the name before
    std::vector<uint8_t> keys; // letters and digits type themselves
    const char* expectedName;
    // Counted from 0. It may equal the length of a short name (3 for "ABC"), but stays at 9 on a
    // full name of ten.
    uint32_t expectedCursor;
};

class NameEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(NameEditing, GivesTheNameAndCursor) {
    const EditCase& c = GetParam();
    HighscoreEntry entry;
    entry.setName(c.name);
    NameEditor editor;
    editor.start();
    for (uint8_t vk : c.keys) {
        // The key code doubles as the character for letters, digits and space; other keys pass 0,
        // meaning no character.
        const bool types = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VkSpace;
        editor.onKey(entry, vk, types ? vk : 0);
    }
    EXPECT_EQ(entry.name(), c.expectedName);
    EXPECT_EQ(editor.cursor(), c.expectedCursor);
}

// In the first case A to J fill places 0 to 9 and the cursor stays at 9, so K overwrites J. Tests
// are named by index because gtest does not accept the spaces and punctuation in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameEditing,
    ::testing::Values(
        EditCase{"eleven letters: the eleventh replaces the tenth",
                 "",
                 {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'},
                 "ABCDEFGHIK",
                 9},
        EditCase{"typing overwrites, it does not insert", "ABC", {VkRight, 'X'}, "AXC", 2},
        EditCase{"End on a full name stops at the last place", "ABCDEFGHIJ", {VkEnd}, "ABCDEFGHIJ", 9},
        EditCase{"Right on a full name stops at the last place",
                 "ABCDEFGHIJ",
                 {VkEnd, VkRight, VkRight},
                 "ABCDEFGHIJ",
                 9},
        EditCase{"End on a short name goes behind it", "ABC", {VkEnd}, "ABC", 3},
        EditCase{"Right stops behind the name", "AB", {VkRight, VkRight, VkRight}, "AB", 2},
        EditCase{"Delete at place 0", "ABC", {VkDelete}, "BC", 0},
        EditCase{"Delete at the last place empties it", "ABCDEFGHIJ", {VkEnd, VkDelete}, "ABCDEFGHI", 9},
        EditCase{"Backspace at place 0 does nothing", "ABC", {VkBack}, "ABC", 0},
        EditCase{"Backspace removes before the cursor", "ABC", {VkEnd, VkBack}, "AB", 2},
        EditCase{"Backspace in the middle closes the gap", "ABC", {VkRight, VkRight, VkBack}, "AC", 1},
        EditCase{"Home and Left", "ABC", {VkEnd, VkLeft, VkHome, VkLeft}, "ABC", 0},
        EditCase{"keys without a character do nothing", "AB", {VkUp, VkPrior, VkShift}, "AB", 0},
        EditCase{"a space is a character", "", {'A', VkSpace, 'B'}, "A B", 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NameEditor, TheCursorIsHiddenForTheFirstHalfSecondThenBlinks) {
    NameEditor editor;
    editor.start();
    // Time adds up over calls: 499 + 1 reaches 500 ms, where the cursor first shows.
    editor.advanceBlink(499);
    EXPECT_FALSE(editor.cursorVisible());
    editor.advanceBlink(1);
    EXPECT_TRUE(editor.cursorVisible());
    editor.advanceBlink(499);
    EXPECT_TRUE(editor.cursorVisible());
    editor.advanceBlink(1);
    EXPECT_FALSE(editor.cursorVisible());
    // Hidden since 1000 ms, the cursor passes 1500 ms here and would be showing, so the check
    // after start() proves the reset.
    editor.advanceBlink(700);
    editor.start(); // a new row starts hidden again
    EXPECT_FALSE(editor.cursorVisible());
    EXPECT_EQ(editor.cursor(), 0u);
}

} // namespace
} // namespace kax
