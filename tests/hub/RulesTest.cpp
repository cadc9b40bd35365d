// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules text's line breaking and the rules view's scrolling and scrollbar.

#include "hub/RulesLayout.h"
#include "hub/RulesScroll.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// Every character of the fixture font advances 5 pixels, so a line reaches 435 at its 87th.
std::vector<std::string> layOut(const std::string& text) {
    // The font bytes are static, so they are built once and stay valid for the view that each call
    // passes to layOutRules. The lines come back as string views and are copied into strings, so
    // they can be compared with the expected vectors.
    static const std::vector<uint8_t> font = test::fixtureFontDescription();
    std::vector<std::string> lines;
    for (std::string_view line : layOutRules(text, {font.data(), uint32_t(font.size())}))
        lines.emplace_back(line);
    return lines;
}

// The sentence in what is printed when a case fails; the test's name carries only the case's
// number.
struct LayoutCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

class RulesLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RulesLayout, BreaksTheLines) {
    EXPECT_EQ(layOut(GetParam().text), GetParam().lines) << GetParam().what;
}

// A80 is 400 pixels wide and 405 with a space, so the sixth character of B20 reaches 435. The wrap
// therefore falls inside the second word, and the line has to go back to the space.
const std::string A80(80, 'a');
const std::string B20(20, 'b');

// In the tab case x ends at 5, the tab rounds that up to 32 and adds its own 5, giving 37. After
// 79 more characters the line is 432 wide; the 80th would reach 437, so it starts the next line
// with the remaining 20.
INSTANTIATE_TEST_SUITE_P(
    Texts, RulesLayout,
    ::testing::Values(
        LayoutCase{"carriage return and line feed end lines", "one\r\ntwo\r\n", {"one", "two"}},
        LayoutCase{"the rest after the last line end is a line", "one\r\ntwo", {"one", "two"}},
        LayoutCase{"an empty line stays", "one\r\n\r\ntwo", {"one", "", "two"}},
        LayoutCase{"a bare line feed drops the text since the last line end", "lost\nkept\r\n", {"kept"}},
        LayoutCase{"no text, no lines", "", {}},
        LayoutCase{"a line without a space breaks hard at the character that reached the width",
                   std::string(100, 'x') + "\r\n",
                   {std::string(86, 'x'), std::string(14, 'x')}},
        LayoutCase{
            "a wide line wraps after its last space, the space staying", A80 + " " + B20, {A80 + " ", B20}},
        LayoutCase{"bytes the font lacks are skipped over with the spaces at a wrap",
                   A80 + " \x01" + B20,
                   {A80 + " \x01", B20}},
        LayoutCase{"a tab rounds the width up to a multiple of 32 before its own advance",
                   "x\t" + std::string(100, 'x'),
                   {"x\t" + std::string(79, 'x'), std::string(21, 'x')}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Drawing starts at the given x and returns where the text ends. Unlike the line breaking, a tab
// here adds no advance of its own: from 60 it ends at 64, not at 69.
TEST(RulesLayout, DrawnWidthJumpsToTheNextTabStop) {
    const std::vector<uint8_t> bytes = test::fixtureFontDescription();
    const FontView font{bytes.data(), uint32_t(bytes.size())};
    EXPECT_EQ(rulesLineEnd("ab", font, 60), 70);
    EXPECT_EQ(rulesLineEnd("\t", font, 60), 64);
    EXPECT_EQ(rulesLineEnd("\t", font, 64), 96); // on a stop: the next one
    // The explicit length keeps the zero byte and the b in the view. The result counts only the a,
    // 60 + 5, so drawing stops at the zero byte.
    EXPECT_EQ(rulesLineEnd(std::string_view("a\0b", 3), font, 60), 65);
}

// A page holds 18 lines, so up to that count the top line stays 0 whatever moves it, and the thumb
// stays at the top of the bar, even when dragged to its bottom end at 381.
TEST(RulesScroll, EighteenLinesOrFewerHaveNoScrollRange) {
    for (uint32_t lines : {0u, 5u, 18u}) {
        RulesScroll scroll;
        scroll.reset(lines);
        scroll.pageDown();
        scroll.lineDown();
        EXPECT_EQ(scroll.top(), 0u) << lines;
        scroll.toEnd();
        EXPECT_EQ(scroll.top(), 0u) << lines;
        scroll.dragTo(381);
        EXPECT_EQ(scroll.top(), 0u) << lines;
        EXPECT_EQ(scroll.thumbRect(), (Rect{600, 119, 611, 128})) << lines;
    }
}

TEST(RulesScroll, KeysAndLineButtonsStayWithinTheText) {
    RulesScroll scroll;
    scroll.reset(30); // the last page starts at line 12
    scroll.pageDown();
    EXPECT_EQ(scroll.top(), 12u);
    scroll.lineDown();
    EXPECT_EQ(scroll.top(), 12u);
    scroll.pageUp();
    EXPECT_EQ(scroll.top(), 0u);
    scroll.lineUp();
    EXPECT_EQ(scroll.top(), 0u);
    scroll.reset(100);
    // Two pages of 18 lines give 36; one page back and one line on give 19. The end is 100 - 18 =
    // 82, the last top line that still fills the page.
    scroll.pageDown();
    scroll.pageDown();
    EXPECT_EQ(scroll.top(), 36u);
    scroll.pageUp();
    scroll.lineDown();
    EXPECT_EQ(scroll.top(), 19u);
    scroll.toEnd();
    EXPECT_EQ(scroll.top(), 82u);
    scroll.toStart();
    EXPECT_EQ(scroll.top(), 0u);
}

TEST(RulesScroll, TheThumbTravels253PixelsOverTheText) {
    RulesScroll scroll;
    scroll.reset(100);
    EXPECT_EQ(scroll.thumbOffset(), 0);
    scroll.pageDown(); // 18 of 82: 18 * 253 / 82
    EXPECT_EQ(scroll.thumbOffset(), 55);
    scroll.toEnd();
    EXPECT_EQ(scroll.thumbOffset(), 253);
    // The thumb is 9 pixels high and starts at 119, so the full travel puts it at 119 + 253 = 372
    // with its bottom at 381, the end of the bar.
    EXPECT_EQ(scroll.thumbRect(), (Rect{600, 372, 611, 381}));
}

TEST(RulesScroll, DraggingMapsTheBarOntoTheText) {
    RulesScroll scroll;
    scroll.reset(100);
    ASSERT_TRUE(scroll.press(605, 123)); // on the thumb
    EXPECT_TRUE(scroll.dragging());
    // All positions belong to one drag and jump back and forth, so the top line must follow from y
    // alone and not from the position before. Values beyond the bar clamp: 0 gives the first line
    // and 1000 gives 82.
    const std::pair<int32_t, uint32_t> cases[] = {{119, 0}, {381, 82},  {250, 41},
                                                  {0, 0},   {1000, 82}, {120, 0}};
    for (auto [y, top] : cases) {
        scroll.dragTo(y);
        EXPECT_EQ(scroll.top(), top) << y;
    }
    scroll.release();
    EXPECT_FALSE(scroll.dragging());
}

TEST(RulesScroll, APressBesideTheThumbMovesAPage) {
    RulesScroll scroll;
    scroll.reset(100);
    EXPECT_TRUE(scroll.press(600, 380)); // below the thumb at the top
    EXPECT_EQ(scroll.top(), 18u);
    EXPECT_FALSE(scroll.dragging());
    // The thumb has moved with the page, so its place is read again: offset 55 puts its top at
    // 174, and the press lands at 173.
    const int32_t thumbTop = scroll.thumbRect().top;
    EXPECT_TRUE(scroll.press(610, thumbTop - 1)); // just above it
    EXPECT_EQ(scroll.top(), 0u);
    // Off the bar: right of it, below it, above it.
    for (auto [x, y] : {std::pair{611, 200}, std::pair{599, 200}, std::pair{605, 381}, std::pair{605, 118}})
        EXPECT_FALSE(scroll.press(x, y)) << x << "," << y;
    EXPECT_EQ(scroll.top(), 0u);
}

} // namespace
} // namespace kax
