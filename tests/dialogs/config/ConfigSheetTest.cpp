// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration sheet offscreen: its pages, the Sound page's enabling rules and apply, the mode
// list and the display test's outcomes, the language, window, crosshair and captions, the game keys,
// OK and Cancel, what OK stores, and OK that cannot store.

#include "dialogs/config/ConfigSheet.h"

#include "dialogs/config/ConfigurationMode.h"
#include "dialogs/config/GraphicsPage.h"
#include "dialogs/config/InfoLinks.h"
#include "dialogs/config/InfoPage.h"
#include "dialogs/config/KeyNames.h"
#include "dialogs/config/KeysPage.h"
#include "dialogs/config/LinkLabel.h"
#include "dialogs/config/SortedList.h"
#include "dialogs/config/SoundPage.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/QtSessionEnvironment.h"
#include "tests/support/TempDir.h"
#include "ui_ConfigSheet.h"
#include "ui_GraphicsPage.h"
#include "ui_InfoPage.h"
#include "ui_KeysPage.h"
#include "ui_SoundPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kax {
namespace {

// A display test with a set outcome that counts its runs.
class ScriptedDisplayTest final : public DisplayTest {
public:
    // Logs the depth before handing back the preset outcome, so a test can tell a display test
    // that did not run (triedDepths stays empty) from one that ran and failed.
    DisplayTestResult run(uint32_t depth) override {
        triedDepths.push_back(depth);
        return result;
    }
    DisplayTestResult result = DisplayTestResult::Passed;
    std::vector<uint32_t> triedDepths;
};

// Answers the questions as told and records what was shown.
class ScriptedPrompts final : public SheetPrompts {
public:
    // The prompts append to one string, so a single comparison checks which of them appeared, how
    // often and in what order: "notice;keep?;" means the notice came before the question.
    void displayTestNotice() override { shown += "notice;"; }
    void displayTestFailed() override { shown += "failed;"; }
    bool keepDisplayMode() override {
        shown += "keep?;";
        return keep;
    }
    // The parent widget is ignored here; TheNoticeIsAMessageBoxOverTheSheet checks it with the
    // real prompts. The text holds the latest notice, while shown goes on growing until a test
    // clears it.
    void settingsNotStored(QWidget*, const QString& text) override {
        shown += "not stored;";
        notStoredText = text;
    }
    bool keep = false;
    std::string shown;
    QString notStoredText;
};

// recordLink is a plain function passed by address and has no object to write to, so the targets
// collect here. The list outlives a single test, which is why the test comparing it clears it
// first.
std::vector<std::string> openedLinks;
bool recordLink(const std::string& target) {
    openedLinks.push_back(target);
    return true;
}

// Reads the texts in the order the list shows them, so comparing with an expected vector checks
// the sorting as well as the contents.
std::vector<QString> entriesOf(const QComboBox& list) {
    std::vector<QString> texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(list.itemText(i));
    return texts;
}

// The entries are out of order on purpose and their device numbers differ from their sorted
// places: "Zweite Karte" has number 1 but ends up at index 2. Code that took the list index for
// the device number would fail the tests below.
const std::vector<SoundDeviceEntry> TwoDevices = {
    {"Zweite Karte", 1, SoundFormatsAll},
    {"Standardger\xC3\xA4t", SoundDeviceDefault, SoundFormatsAll},
    {"Erste Karte", 0, 0x80}, // 22050 Hz stereo only
};

Settings withSound(const SoundSettings& sound) {
    Settings settings;
    settings.sound = sound;
    return settings;
}

Settings withDepth(uint32_t colourDepth) {
    Settings settings;
    settings.colourDepth = colourDepth;
    return settings;
}

// What the page makes of the settings it was opened with.
SoundSettings applied(const SoundPage& page, const SoundSettings& before) {
    // Starts from the stored sound settings, not from defaults, so a field that apply() leaves
    // alone comes out with its stored value and can be told from one it has written.
    Settings settings;
    settings.sound = before;
    page.apply(settings);
    return settings.sound;
}

// All four combinations of the switches. The lists and the music box follow the sound switch
// alone; the volume needs both. With sound off and music on, the music box is disabled but keeps
// its check mark.
TEST(SoundPage, EnablingFollowsTheTwoSwitches) {
    struct Case {
        bool sound, music;
        bool listsEnabled, musicEnabled, volumeEnabled;
    } cases[] = {
        {true, true, true, true, true},
        {true, false, true, true, false},
        {false, true, false, false, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.music));
        SoundSettings sound;
        sound.soundEnabled = c.sound;
        sound.musicEnabled = c.music;
        // The page is built anew for each case, so this checks the state it opens in. The clicks
        // that change the state later are the matter of the next test.
        SoundPage page(TwoDevices, withSound(sound));
        EXPECT_EQ(page.ui->soundCheck->isChecked(), c.sound);
        EXPECT_EQ(page.ui->musicCheck->isChecked(), c.music);
        EXPECT_EQ(page.ui->deviceList->isEnabled(), c.listsEnabled);
        EXPECT_EQ(page.ui->formatList->isEnabled(), c.listsEnabled);
        EXPECT_EQ(page.ui->musicCheck->isEnabled(), c.musicEnabled);
        EXPECT_EQ(page.ui->volumeSlider->isEnabled(), c.volumeEnabled);
    }
}

TEST(SoundPage, SwitchingSoundOffAndOnAgainKeepsTheVolumeTiedToMusic) {
    SoundSettings sound;
    // Music starts off, so that switching sound back on has to enable the music box without
    // enabling the slider. Simply enabling everything again would break the rule that the volume
    // depends on both switches.
    sound.musicEnabled = 0;
    SoundPage page(TwoDevices, withSound(sound));
    QTest::mouseClick(page.ui->soundCheck, Qt::LeftButton);
    EXPECT_FALSE(page.ui->deviceList->isEnabled());
    EXPECT_FALSE(page.ui->formatList->isEnabled());
    EXPECT_FALSE(page.ui->musicCheck->isEnabled());
    EXPECT_FALSE(page.ui->volumeSlider->isEnabled());
    QTest::mouseClick(page.ui->soundCheck, Qt::LeftButton);
    EXPECT_TRUE(page.ui->musicCheck->isEnabled());
    EXPECT_FALSE(page.ui->volumeSlider->isEnabled()) << "music is still off";
    // This click takes effect because the music box was enabled again two steps before; a disabled
    // check box ignores the mouse.
    QTest::mouseClick(page.ui->musicCheck, Qt::LeftButton);
    EXPECT_TRUE(page.ui->volumeSlider->isEnabled());
}

TEST(SoundPage, ListsAreSortedAndShowTheStoredChoice) {
    SoundSettings sound;
    // Device 1 is neither the first entry passed in by number nor at index 1 after sorting, so the
    // expected "Zweite Karte" shows that the selection is looked up by device number.
    sound.waveDevice = 1;
    sound.sampleRate = 11025;
    sound.stereo = 0;
    sound.volume = 9;
    SoundPage page(TwoDevices, withSound(sound));
    EXPECT_EQ(entriesOf(*page.ui->deviceList),
              (std::vector<QString>{"Erste Karte", "Standardger\u00E4t", "Zweite Karte"}));
    EXPECT_EQ(page.ui->deviceList->currentText(), "Zweite Karte");
    EXPECT_EQ(entriesOf(*page.ui->formatList), (std::vector<QString>{"11025 Hz, Mono", "11025 Hz, Stereo",
                                                                     "22050 Hz, Mono", "22050 Hz, Stereo"}));
    EXPECT_EQ(page.ui->formatList->currentText(), "11025 Hz, Mono");
    // The slider runs from 7 to 15. The stored volume 9 lies inside that range and is shown
    // unchanged; a value below it is covered by the next test.
    EXPECT_EQ(page.ui->volumeSlider->minimum(), 7);
    EXPECT_EQ(page.ui->volumeSlider->maximum(), 15);
    EXPECT_EQ(page.ui->volumeSlider->value(), 9);
}

// A device that takes only 22050 Hz stereo offers one format; a stored 11025 Hz format is not
// among them, so nothing is selected and OK stores the page's default, 22050 Hz stereo.
TEST(SoundPage, ADeviceWithOneFormatAppliesThatFormat) {
    SoundSettings sound;
    sound.waveDevice = 0;
    sound.sampleRate = 11025;
    sound.stereo = 0;
    sound.volume = 3; // below the page's range
    SoundPage page(TwoDevices, withSound(sound));
    EXPECT_EQ(entriesOf(*page.ui->formatList), std::vector<QString>{"22050 Hz, Stereo"});
    // An index of -1 is how a QComboBox reports that no entry is selected, although the list does
    // hold one.
    EXPECT_EQ(page.ui->formatList->currentIndex(), -1);
    // Starts from the stored settings and changes three fields, so the comparison also demands
    // that the device and the two switches stay as they were. The volume 3 is raised to the
    // slider's minimum, 7.
    SoundSettings expected = sound;
    expected.sampleRate = 22050;
    expected.stereo = 1;
    expected.volume = 7;
    EXPECT_EQ(applied(page, sound), expected);

    // Another device refills the list with all four and selects the stored format again.
    page.ui->deviceList->setCurrentIndex(page.ui->deviceList->findData(SoundDeviceDefault));
    // Setting the index from code is enough to refill the format list; no user event is needed.
    // The stored 11025 Hz mono has to survive the earlier refill that could not offer it, or it
    // could not be selected again here.
    EXPECT_EQ(page.ui->formatList->count(), 4);
    EXPECT_EQ(page.ui->formatList->currentText(), "11025 Hz, Mono");
    page.ui->volumeSlider->setValue(12);
    // Music is on by default, so this click turns it off and disables the slider. The volume 12
    // set just before must still be applied.
    QTest::mouseClick(page.ui->musicCheck, Qt::LeftButton);
    // In order: the device, sound on, music off, the sample rate, mono and the volume.
    expected = {SoundDeviceDefault, 1, 0, 11025, 0, 12};
    EXPECT_EQ(applied(page, sound), expected);
}

TEST(SoundPage, AStoredDeviceThatIsGoneSelectsNothingAndIsKept) {
    SoundSettings sound;
    // No entry of TwoDevices has number 7. Without a selected device there is nothing to take
    // formats from, so the format list stays empty too.
    sound.waveDevice = 7;
    SoundPage page(TwoDevices, withSound(sound));
    EXPECT_EQ(page.ui->deviceList->currentIndex(), -1);
    EXPECT_EQ(page.ui->formatList->count(), 0);
    // The page keeps device 7 instead of replacing it with one from the list. The whole struct
    // compares equal because default sound settings already hold the page's fallback format, 22050
    // Hz stereo.
    EXPECT_EQ(applied(page, sound), sound) << "the device and the default format";
}

TEST(GraphicsPage, ListsTheModesAndAppliesTheSelection) {
    ScriptedDisplayTest test;
    ScriptedPrompts prompts;
    GraphicsPage page({16, 24, 32}, withDepth(24), test, prompts);
    EXPECT_EQ(entriesOf(*page.ui->modeList),
              (std::vector<QString>{"16 bit pro pixel", "24 bit pro pixel", "32 bit pro pixel"}));
    EXPECT_EQ(page.ui->modeList->currentText(), "24 bit pro pixel");
    // Index 2 is the third mode, 32 bit. The page was opened with 24, so apply() has to read the
    // current selection and not the depth it was given at the start.
    page.ui->modeList->setCurrentIndex(2);
    Settings applied;
    page.apply(applied);
    EXPECT_EQ(applied.colourDepth, 32u);
}

TEST(GraphicsPage, AnEmptyModeListKeepsTheColourDepth) {
    ScriptedDisplayTest test;
    ScriptedPrompts prompts;
    GraphicsPage page({}, withDepth(24), test, prompts);
    EXPECT_EQ(page.ui->modeList->count(), 0);
    Settings applied;
    // The target is given a depth beforehand, so that apply() has something to spoil: with no mode
    // selected it must leave the 24 alone.
    applied.colourDepth = 24;
    page.apply(applied);
    EXPECT_EQ(applied.colourDepth, 24u);
    // Called directly, this has to return before the notice: with no mode to try, neither a prompt
    // nor a display test may appear.
    page.testSelectedMode();
    EXPECT_TRUE(test.triedDepths.empty());
    EXPECT_EQ(prompts.shown, "");
}

// Only a passed test answered with Yes keeps the tried mode selected; the setting itself changes
// only when the sheet is applied.
TEST(GraphicsPage, TheDisplayTestRestoresTheSelectionUnlessKept) {
    // The answer is Yes in the cancelled and failed cases as well, although it is not asked for
    // there. If the page did ask, 32 bit would stay selected and the case would fail.
    struct Case {
        const char* what;
        DisplayTestResult result;
        bool answer;
        const char* shown;
        const char* selected;
    } cases[] = {
        {"passed, No", DisplayTestResult::Passed, false, "notice;keep?;", "16 bit pro pixel"},
        {"passed, Yes", DisplayTestResult::Passed, true, "notice;keep?;", "32 bit pro pixel"},
        {"Escape", DisplayTestResult::Cancelled, true, "notice;", "16 bit pro pixel"},
        {"mode failed", DisplayTestResult::Failed, true, "notice;failed;", "16 bit pro pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDisplayTest test;
        test.result = c.result;
        ScriptedPrompts prompts;
        prompts.keep = c.answer;
        GraphicsPage page({16, 32}, withDepth(16), test, prompts);
        // Index 1 is 32 bit, while the page was opened with 16. The test must try the 32 that is
        // selected, and unless it is kept the selection goes back to 16.
        page.ui->modeList->setCurrentIndex(1);
        QTest::mouseClick(page.ui->testButton, Qt::LeftButton);
        EXPECT_EQ(test.triedDepths, std::vector<uint32_t>{32});
        // Checks the order too: the notice comes before the display test's result is dealt with,
        // and a failure is reported in place of the question.
        EXPECT_EQ(prompts.shown, c.shown);
        EXPECT_EQ(page.ui->modeList->currentText(), c.selected);
    }
}

TEST(GraphicsPage, TestingWithoutASelectionOnlyRestoresIt) {
    ScriptedDisplayTest test;
    ScriptedPrompts prompts;
    GraphicsPage page({16, 32}, withDepth(32), test, prompts);
    // Clears the selection although the list has entries, unlike the empty list above. There is no
    // depth to try, so the call just selects the stored 32 bit again, without any prompt.
    page.ui->modeList->setCurrentIndex(-1);
    page.testSelectedMode();
    EXPECT_TRUE(test.triedDepths.empty());
    EXPECT_EQ(prompts.shown, "");
    EXPECT_EQ(page.ui->modeList->currentText(), "32 bit pro pixel");
}

TEST(InfoPage, FourLinksOpenTheirTargets) {
    InfoPage page(&recordLink, Settings{});
    // The list is shared by the whole test program, so leftovers of earlier clicks would upset the
    // comparison at the end.
    openedLinks.clear();
    int web = 0, mail = 0;
    for (const InfoLink& link : InfoLinks) {
        // The labels are found by the object names in InfoLinks. Renaming one in the form without
        // changing the table makes this lookup return null, which ends the test here.
        auto* label = page.findChild<LinkLabel*>(link.label);
        ASSERT_NE(label, nullptr) << link.label;
        EXPECT_TRUE(label->font().underline());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(label->text().isEmpty());
        // The right button must open nothing. If it did, openedLinks would hold extra entries and
        // no longer equal the four targets expected below.
        QTest::mouseClick(label, Qt::RightButton);
        QTest::mouseClick(label, Qt::LeftButton);
        const std::string target = link.target;
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // for a prefix. The comparison adds 1 or 0 to the count.
        web += target.rfind("https://", 0) == 0;
        mail += target.rfind("mailto:", 0) == 0;
    }
    EXPECT_EQ(web, 2);
    EXPECT_EQ(mail, 2);
    EXPECT_EQ(openedLinks, (std::vector<std::string>{InfoLinks[0].target, InfoLinks[1].target,
                                                     InfoLinks[2].target, InfoLinks[3].target}));
    EXPECT_FALSE(page.ui->pictureLabel->pixmap().isNull());
}

// Collects the button texts in the order of the game key numbers: switching weapons, scrolling
// left, scrolling right. The expected vectors below follow the same order.
std::vector<QString> keyTexts(const KeysPage& page) {
    std::vector<QString> texts;
    for (uint32_t i = 0; i < GameKeyCount; ++i) texts.push_back(page.keyButton(i)->text());
    return texts;
}

TEST(KeysPage, ShowsTheKeysByName) {
    // A game key without a key is a valid state and has a text of its own, "(keine)", so its
    // button does not look empty.
    KeysPage page({VkSpace, VkLeft, GameKeyUnbound});
    EXPECT_EQ(page.windowTitle(), "Steuerung");
    EXPECT_EQ(keyTexts(page), (std::vector<QString>{"Leertaste", "Pfeil links", "(keine)"}));
    // The digits of the number pad and the function keys have consecutive codes, so adding 4 to
    // the first of each row gives pad digit 4 and F5.
    KeysPage others({'W', VkNumpad0 + 4, VkF1 + 4});
    EXPECT_EQ(keyTexts(others), (std::vector<QString>{"W", "Ziffernblock 4", "F5"}));
}

// Clicking a game key waits for the next key; the game's own keys and keys it cannot read are
// refused with a word and change nothing; a key another game key holds trades places with it.
TEST(KeysPage, APressedKeyBecomesTheGameKeyUnlessTheGameKeepsIt) {
    const std::array<uint8_t, GameKeyCount> defaults = {VkSpace, VkLeft, VkRight};
    // The keys are the whole assignment expected afterwards, not just the changed one. That shows
    // the trade: giving Left to weapon switching moves the space bar to scrolling left, where Left
    // was. Refused keys leave the defaults.
    struct Case {
        uint32_t gameKey;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::array<uint8_t, GameKeyCount> keys;
        bool refused;
    } cases[] = {
        {GameKeySwitchWeapon, Qt::Key_W, Qt::NoModifier, {'W', VkLeft, VkRight}, false},
        {GameKeyScrollLeft, Qt::Key_4, Qt::KeypadModifier, {VkSpace, VkNumpad0 + 4, VkRight}, false},
        {GameKeyScrollRight, Qt::Key_Tab, Qt::NoModifier, {VkSpace, VkLeft, VkTab}, false},
        {GameKeySwitchWeapon, Qt::Key_Left, Qt::NoModifier, {VkLeft, VkSpace, VkRight}, false},
        {GameKeyScrollLeft, Qt::Key_Escape, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_F1, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_F2, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_F12, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_Pause, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_P, Qt::NoModifier, defaults, true},
        {GameKeyScrollLeft, Qt::Key_VolumeUp, Qt::NoModifier, defaults, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        KeysPage page(defaults);
        page.show();
        QPushButton* button = page.keyButton(c.gameKey);
        QTest::mouseClick(button, Qt::LeftButton);
        // waiting() is the number of the game key that awaits its new key, or -1 for none. It
        // stops the test if the click did not start the wait, since the key press would then prove
        // nothing.
        ASSERT_EQ(page.waiting(), int(c.gameKey));
        EXPECT_EQ(button->text(), "Taste dr\u00FCcken \u2026");
        button->setFocus();
        // While waiting, the page has to get the key before Qt acts on it: Tab would normally move
        // the focus, yet here it becomes the key for scrolling right.
        QTest::keyClick(button, c.key, c.modifiers);
        // A refused key ends the wait as well, so the player has to click the button again to try
        // another one.
        EXPECT_EQ(page.waiting(), -1);
        // The notice must be filled exactly when the key was refused; an accepted key leaves it
        // empty. The text itself is printed if that does not hold.
        EXPECT_EQ(page.ui->noticeLabel->text().isEmpty(), !c.refused)
            << page.ui->noticeLabel->text().toStdString();
        Settings settings;
        page.apply(settings);
        EXPECT_EQ(settings.gameKeys, c.keys);
    }
}

TEST(KeysPage, AKeyWithoutWaitingChangesNothing) {
    KeysPage page({VkSpace, VkLeft, VkRight});
    page.show();
    page.keyButton(GameKeyScrollLeft)->setFocus();
    // A is a letter like the W accepted above. What is missing is the click that starts the wait,
    // so the page must not take it, even though the button has the focus.
    QTest::keyClick(page.keyButton(GameKeyScrollLeft), Qt::Key_A);
    Settings settings;
    page.apply(settings);
    EXPECT_EQ(settings.gameKeys, (std::array<uint8_t, GameKeyCount>{VkSpace, VkLeft, VkRight}));
}

// The window system's key codes place the punctuation keys as the game's keyboard layer does; a
// key without a place (a synthetic event) counts as on a US keyboard.
TEST(KeyNames, KeysFromQtMatchTheGamesVirtualKeys) {
    // The place wins over the letter: the same Ü gives VkOem4 with scan code 34 but VkNone with 0,
    // as a US keyboard has no such key. A comma without a place still has one there, and the
    // keypad flag turns it into the decimal key.
    struct Case {
        int key;
        bool keypad;
        uint32_t scanCode;
        uint8_t vk;
    } cases[] = {
        {Qt::Key_A, false, 38, 'A'},
        {Qt::Key_Z, false, 29, 'Z'},             // on a German layout, Z where a US one has Y
        {Qt::Key_Udiaeresis, false, 34, VkOem4}, // the German key beside P
        {Qt::Key_NumberSign, false, 51, VkOem5}, // and the one beside the Enter key
        {Qt::Key_Less, false, 94, VkOem102},
        {Qt::Key_Comma, false, 0, VkOemComma},
        {Qt::Key_Comma, true, 91, VkDecimal},
        {Qt::Key_Enter, true, 104, VkReturn},
        {Qt::Key_F12, false, 96, VkF12},
        {Qt::Key_Shift, false, 50, VkShift},
        {Qt::Key_Udiaeresis, false, 0, VkNone},
        {Qt::Key_MediaPlay, false, 172, VkNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyFromQt(c.key, c.keypad, c.scanCode), c.vk) << std::hex << c.key;
    EXPECT_EQ(keyName(VkOemComma), ",");
    EXPECT_EQ(keyName(VkEscape), "Esc");
}

class ConfigSheetTest : public ::testing::Test {
protected:
    // The environment points to the scripted test and prompts of the same fixture, so a test can
    // set outcomes and read records while a sheet uses them. No store is given; tests that write a
    // file set one before they build the sheet.
    ConfigSheetTest() : environment{{16, 24, 32}, TwoDevices, &test, &prompts, &recordLink} {}

    ScriptedDisplayTest test;
    ScriptedPrompts prompts;
    SheetEnvironment environment;
};

TEST_F(ConfigSheetTest, ShowsFourPagesOpeningOnInfoWithoutApply) {
    ConfigSheet sheet(Settings{}, environment);
    EXPECT_EQ(sheet.windowTitle(), "Konfiguration");
    EXPECT_FALSE(sheet.windowIcon().isNull());
    // Stops the test when the number differs, since the tab texts below are read by fixed index.
    ASSERT_EQ(sheet.ui->pages->count(), 4);
    EXPECT_EQ(sheet.ui->pages->tabText(0), "Info");
    EXPECT_EQ(sheet.ui->pages->tabText(1), "Graphik");
    EXPECT_EQ(sheet.ui->pages->tabText(2), "Sound");
    EXPECT_EQ(sheet.ui->pages->tabText(3), "Steuerung");
    EXPECT_EQ(sheet.ui->pages->currentIndex(), 0);
    // Compares the complete set of buttons, so an added Apply button would fail here.
    EXPECT_EQ(sheet.ui->buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// In English the dialogs load their translation, and the texts of the string table are English too.
TEST_F(ConfigSheetTest, SpeaksEnglishInEnglish) {
    // The language is a setting of the whole process. It has to be chosen before the session below
    // is built, as the session loads the translation for it.
    setCurrentLanguage(LanguageEnglish);
    {
        QtSession english; // installs the translation over the test's application
        ConfigSheet sheet(Settings{}, environment);
        EXPECT_EQ(sheet.windowTitle(), "Configuration");
        EXPECT_EQ(sheet.ui->pages->tabText(1), "Graphics");
        EXPECT_EQ(sheet.ui->pages->tabText(3), "Controls");
        EXPECT_EQ(sheet.ui->buttons->button(QDialogButtonBox::Cancel)->text(), "Cancel");
        EXPECT_EQ(sheet.sound->ui->musicCheck->text(), "Enable music");
        EXPECT_EQ(sheet.graphics->ui->modeList->itemText(0), "16 bits per pixel");
        EXPECT_EQ(sheet.graphics->ui->crosshairList->currentText(), "White");
        EXPECT_EQ(sheet.graphics->ui->screenList->currentText(), "Full screen");
        EXPECT_EQ(sheet.info->ui->languageList->currentText(), "automatic (as the system)");
        EXPECT_EQ(sheet.sound->ui->captionsCheck->text(), "Show captions");
        // The pictures with words in them too.
        EXPECT_FALSE(infoPicture().isNull());
        EXPECT_NE(infoPicture().toImage(), QPixmap(QStringLiteral(":/kax/InfoPicture.png")).toImage());
        QFile german(QStringLiteral(":/kax/TestPicture.png"));
        // An unopened file would read as empty, and the comparison below would then pass without
        // having compared any picture.
        ASSERT_TRUE(german.open(QIODevice::ReadOnly));
        EXPECT_NE(testPictureFile(), german.readAll());
    }
    // Set back once the English session is gone, at the end of its scope. The sheet that follows
    // shows that German texts return, and later tests expect German.
    setCurrentLanguage(LanguageGerman);
    ConfigSheet sheet(Settings{}, environment);
    EXPECT_EQ(sheet.ui->buttons->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(sheet.sound->ui->musicCheck->text(), "Musik (aktiviert)");
}

TEST_F(ConfigSheetTest, OkTakesEveryPageCancelNone) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ConfigSheet sheet(Settings{}, environment);
        // At least one value is changed on each of the four pages, so a page left out when OK
        // gathers the settings shows up as a difference at the end.
        sheet.graphics->ui->modeList->setCurrentIndex(2);
        sheet.sound->ui->volumeSlider->setValue(8);
        // Switching sound off disables the slider, but the volume 8 set before must still be
        // stored, so the page may not skip disabled controls.
        sheet.sound->ui->soundCheck->setChecked(false);
        sheet.sound->ui->captionsCheck->setChecked(true);
        selectByData(*sheet.info->ui->languageList, LanguageEnglish);
        selectByData(*sheet.graphics->ui->screenList, 0);
        selectByData(*sheet.graphics->ui->crosshairList, CrosshairCyan);
        // The sheet is not shown and the key page is not the current one; the events are sent
        // straight to the button. The click starts the wait that the D then ends.
        QTest::mouseClick(sheet.keys->keyButton(GameKeyScrollRight), Qt::LeftButton);
        QTest::keyClick(sheet.keys->keyButton(GameKeyScrollRight), Qt::Key_D);
        QTest::mouseClick(sheet.ui->buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        EXPECT_EQ(sheet.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // After Cancel this stays at the defaults the sheet was opened with, so settings() must
        // show none of the edits. After OK it also demands that fields not edited here keep their
        // defaults.
        Settings expected;
        if (ok) {
            expected.colourDepth = 32;
            expected.sound.volume = 8;
            expected.sound.soundEnabled = 0;
            expected.gameKeys[GameKeyScrollRight] = 'D';
            expected.captions = true;
            expected.language = "en";
            expected.fullScreen = 0;
            expected.crosshairColour = CrosshairCyan;
        }
        EXPECT_EQ(sheet.settings(), expected);
    }
}

// The language, the window and the crosshair show what is stored (no language: the locale's), each
// list in the dialog's language but the languages by their own names; OK keeps them as they were.
TEST_F(ConfigSheetTest, TheLanguageTheWindowTheCrosshairAndTheCaptionsShowWhatIsStored) {
    // These values differ from the defaults, which are full screen and a white crosshair, so a
    // control that ignored the stored settings would be noticed.
    Settings stored;
    stored.fullScreen = 0;
    stored.crosshairColour = CrosshairRed;
    stored.captions = true;
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"", "automatisch (wie das System)"}, {"de", "Deutsch"}, {"en", "English"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        stored.language = c.language;
        ConfigSheet sheet(stored, environment);
        EXPECT_EQ(entriesOf(*sheet.info->ui->languageList),
                  (std::vector<QString>{"automatisch (wie das System)", "Deutsch", "English"}));
        EXPECT_EQ(sheet.info->ui->languageList->currentText(), c.shown);
        EXPECT_EQ(sheet.graphics->ui->screenList->currentText(), "Fenster");
        EXPECT_EQ(entriesOf(*sheet.graphics->ui->crosshairList),
                  (std::vector<QString>{"Gelb", "Rot", "T\u00FCrkis", "Wei\u00DF"}));
        EXPECT_EQ(sheet.graphics->ui->crosshairList->currentText(), "Rot");
        EXPECT_TRUE(sheet.sound->ui->captionsCheck->isChecked());
        // Called directly in place of a click on OK. With nothing changed the stored values must
        // come back exactly: entries are matched by their data, not by translated texts or places
        // in the sorted list.
        sheet.accept();
        EXPECT_EQ(sheet.settings(), stored);
    }
}

// Escape while a game key waits is refused on the page; it does not close the sheet.
TEST_F(ConfigSheetTest, EscapeForAGameKeyKeepsTheSheetOpen) {
    ConfigSheet sheet(Settings{}, environment);
    // The sheet has to be shown here, or isVisible() would be false from the start and say nothing
    // about Escape.
    sheet.show();
    sheet.ui->pages->setCurrentIndex(3);
    QPushButton* button = sheet.keys->keyButton(GameKeySwitchWeapon);
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus();
    // The waiting page must use up this Escape. If it passed the key on, the dialog would reject
    // itself and the visibility check below would fail.
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.keys->ui->noticeLabel->text().isEmpty());
    QTest::keyClick(button, Qt::Key_Escape); // no longer waiting: the sheet's own Escape
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

// OK stores what the sheet edits and leaves the table as the file holds it then.
TEST(ConfigSheetStore, StoresTheEditedSettingsAndKeepsTheStoredTable) {
    TempDir dir;
    SettingsStore store(dir.path() + "/settings.reg");
    // The rows the game writes are filled with 0x11 and the sheet's own copy, further down, with
    // 0x22, so the bytes read back tell whose table ended up in the file.
    const std::vector<uint8_t> gameRows(SettingsHighscoreBytes, 0x11);
    // Loaded before the game's row is written, so the sheet holds an outdated table by the time it
    // stores. Writing all of its settings back would lose that row.
    Settings atOpen = loadSettings(store);
    // The game stores a row meanwhile.
    ASSERT_TRUE(
        store.write(SettingsStore::binary(SettingsValueHighscores, gameRows.data(), gameRows.size())));
    atOpen.colourDepth = 32;
    atOpen.sound.volume = 9;
    atOpen.sound.waveDevice = 2;
    atOpen.highscoreRows.assign(SettingsHighscoreBytes, 0x22);
    ASSERT_TRUE(storeSheetSettings(store, atOpen));

    const Settings reloaded = loadSettings(store);
    EXPECT_EQ(reloaded.colourDepth, 32u);
    EXPECT_EQ(reloaded.sound.volume, 9u);
    EXPECT_EQ(reloaded.sound.waveDevice, 2);
    EXPECT_EQ(reloaded.highscoreRows, gameRows);
    // The values must be present in the file, not just read back as defaults. That includes those
    // not changed here, such as the keys and the language.
    for (const char* name :
         {SettingsValueSound, SettingsValueDisplay, SettingsValueKeys, SettingsValueRecipient,
          SettingsValueLanguage, SettingsValueFullScreen, SettingsValueCrosshair, SettingsValueCaptions})
        EXPECT_TRUE(store.read(name).has_value()) << name;
}

// Settings that cannot be written (a device as the file, a folder that cannot be made, a read-only
// folder) are said over the sheet in its language, and the sheet stays open; once the file can be
// written, OK stores and closes.
TEST_F(ConfigSheetTest, OkThatCannotStoreSaysSoAndStaysOpen) {
    TempDir dir;
    const std::string plainFile = dir.path() + "/plain";
    // Creates an empty regular file. One case below uses it as if it were a folder, so no settings
    // file can be made beneath it.
    std::fclose(std::fopen(plainFile.c_str(), "w"));
    const std::string readOnly = dir.path() + "/read-only";
    std::filesystem::create_directory(readOnly);
    // Without the write permission the folder can still be entered and listed, but no file can be
    // created in it.
    std::filesystem::permissions(readOnly,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Asks the system instead of checking the user number: if the folder is writable in spite of
    // its mode, the case that relies on it is skipped.
    const bool rootWritesAnyway = ::access(readOnly.c_str(), W_OK) == 0;
    struct Case {
        std::string file;
        Language language;
        const char* says;
    } cases[] = {
        {"/dev/null", LanguageGerman, "konnten nicht gespeichert werden"},
        {plainFile + "/settings.reg", LanguageEnglish, "could not be stored"},
        {readOnly + "/settings.reg", LanguageGerman, "schreibgeschützter Ordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.file.rfind(readOnly, 0) == 0 && rootWritesAnyway) continue; // root ignores the mode
        setCurrentLanguage(c.language);
        QtSession session; // speaks the case's language
        SettingsStore store(c.file);
        // The fixture's prompts serve all the cases, so the record has to be emptied before each;
        // otherwise the second one would see "not stored;" twice.
        prompts.shown.clear();
        environment.store = &store;
        ConfigSheet sheet(Settings{}, environment);
        sheet.show();
        // Full screen is the default, so choosing the window makes a difference that OK would take
        // over. The check of settings() at the end of the loop relies on it.
        selectByData(*sheet.graphics->ui->screenList, 0);
        QTest::mouseClick(sheet.ui->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(prompts.shown, "not stored;");
        EXPECT_TRUE(prompts.notStoredText.contains(QString::fromUtf8(c.says)))
            << prompts.notStoredText.toStdString();
        EXPECT_TRUE(prompts.notStoredText.contains(QString::fromStdString(c.file)));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_NE(sheet.result(), QDialog::Accepted);
        // The sheet's settings must not change before the store has succeeded. Otherwise a Cancel
        // after the failed OK would still hand out the window setting.
        EXPECT_EQ(sheet.settings().fullScreen, Settings{}.fullScreen); // nothing taken yet
    }
    setCurrentLanguage(LanguageGerman);
    // Gives the write permission back, so the same path that failed as the third case can now be
    // written.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    SettingsStore store(readOnly + "/settings.reg");
    environment.store = &store;
    ConfigSheet sheet(Settings{}, environment);
    sheet.show();
    selectByData(*sheet.graphics->ui->screenList, 0);
    prompts.shown.clear();
    QTest::mouseClick(sheet.ui->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(prompts.shown, "");
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Read from the file again, not from the sheet, so this shows that the window setting was
    // really written before the sheet closed.
    EXPECT_EQ(loadSettings(store).fullScreen, 0u);
}

// The player sees the notice as a message box over the sheet, captioned as the sheet.
TEST(ConfigSheetStore, TheNoticeIsAMessageBoxOverTheSheet) {
    ScriptedDisplayTest test;
    MessageBoxPrompts prompts;
    SettingsStore store("/dev/null");
    // Uses the real message box prompts, and a store on a device that holds no settings, so that
    // OK leads to the notice.
    ConfigSheet sheet(Settings{}, {{16}, TwoDevices, &test, &prompts, &recordLink, &store});
    sheet.show();
    QWidget* over = nullptr;
    QString text;
    // The message box runs its own event loop inside the click below, which does not return until
    // the box is closed. The timer must therefore be set up first; it fires within that loop and
    // acts as the player.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The parent, title and text are copied while the box is open and compared after the click
        // has returned, when the box is no longer there to ask.
        over = box->parentWidget();
        text = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    QTest::mouseClick(sheet.ui->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(over, &sheet);
    EXPECT_TRUE(
        text.startsWith("Konfiguration|Die Einstellungen konnten nicht gespeichert werden.\n\n/dev/null"));
    EXPECT_TRUE(sheet.isVisible());
}

TEST(Preview, ShowsTheInfoPictureUntilClosed) {
    QString title;
    bool picture = false;
    // Set up before showPreview() for the same reason as with the message box: the call blocks, so
    // the closing has to be queued beforehand.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        title = window->windowTitle();
        // Looks up the first label without asking for a name. If there is none, or it has no
        // picture, the flag stays false and the check at the end fails.
        const auto* label = window->findChild<QLabel*>();
        picture = label != nullptr && !label->pixmap().isNull();
        window->close();
    });
    showPreview(); // returns once the window is closed
    EXPECT_EQ(title, "Preview");
    EXPECT_TRUE(picture);
}

} // namespace
} // namespace kax
