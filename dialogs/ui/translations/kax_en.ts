<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ConfigSheet</name>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden.

%1 lässt sich nicht schreiben (etwa ein schreibgeschützter Ordner, ein volles Laufwerk oder keine Einstellungsdatei).

Bitte beheben Sie das und drücken Sie erneut OK, oder brechen Sie ab.</source>
        <translation>The settings could not be stored.

%1 cannot be written (a read-only folder, a full disk or not a settings file, for example).

Please put that right and press OK again, or cancel.</translation>
    </message>
</context>
<context>
    <name>GraphicsPage</name>
    <message>
        <source>Graphik</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Anzeige:</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>Fadenkreuz:</source>
        <translation>Crosshair:</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Türkis</source>
        <translation>Cyan</translation>
    </message>
</context>
<context>
    <name>InfoPage</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Kax</source>
        <translation>Kax</translation>
    </message>
    <message>
        <source>Die Schießbude im Grünen</source>
        <translation>The open-air shooting gallery</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Herausgeber: Orval Works, Am Schießstand 3, 12345 Grünstadt
Entwicklung: QSVX Spielewerkstatt, Lindenweg 7, 12345 Grünstadt</source>
        <translation>Publisher: Orval Works, Am Schießstand 3, 12345 Grünstadt, Germany
Development: QSVX Spielewerkstatt, Lindenweg 7, 12345 Grünstadt, Germany</translation>
    </message>
    <message>
        <source>© 2026 Die Kax-Entwickler. Freie Software unter der GNU GPL, Version 3 oder später;
Bilder, Klänge, Musik und Texte unter CC BY-SA 4.0, die Schriften unter der Lizenz von DejaVu.</source>
        <translation>© 2026 The Kax developers. Free software under the GNU GPL, version 3 or later;
pictures, sounds, music and texts under CC BY-SA 4.0, the fonts under DejaVu&apos;s licence.</translation>
    </message>
    <message>
        <source>www.kax-game.de</source>
        <translation>www.kax-game.de</translation>
    </message>
    <message>
        <source>Mehr Spiele</source>
        <translation>More games</translation>
    </message>
    <message>
        <source>info@kax-game.de</source>
        <translation>info@kax-game.de</translation>
    </message>
    <message>
        <source>Fehler melden</source>
        <translation>Report a bug</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>automatisch (wie das System)</source>
        <translation>automatic (as the system)</translation>
    </message>
</context>
<context>
    <name>KeyNames</name>
    <message>
        <source>Tabulator</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Eingabe</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Umschalt</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Strg</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Feststelltaste</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Leertaste</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Bild auf</source>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>Bild ab</source>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Pos 1</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Pfeil links</source>
        <translation>Left arrow</translation>
    </message>
    <message>
        <source>Pfeil oben</source>
        <translation>Up arrow</translation>
    </message>
    <message>
        <source>Pfeil rechts</source>
        <translation>Right arrow</translation>
    </message>
    <message>
        <source>Pfeil unten</source>
        <translation>Down arrow</translation>
    </message>
    <message>
        <source>Druck</source>
        <translation>Print Screen</translation>
    </message>
    <message>
        <source>Einfg</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Entf</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>Num Lock</translation>
    </message>
    <message>
        <source>Rollen</source>
        <translation>Scroll Lock</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Ziffernblock %1</source>
        <translation>Keypad %1</translation>
    </message>
    <message>
        <source>Taste %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Rücktaste</source>
        <translation>Backspace</translation>
    </message>
</context>
<context>
    <name>KeysPage</name>
    <message>
        <source>Steuerung</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Klick auf eine Taste und drück dann die neue.</source>
        <translation>Click a key, then press the new one.</translation>
    </message>
    <message>
        <source>Waffe wechseln:</source>
        <translation>Switch weapon:</translation>
    </message>
    <message>
        <source>Nach links scrollen:</source>
        <translation>Scroll left:</translation>
    </message>
    <message>
        <source>Nach rechts scrollen:</source>
        <translation>Scroll right:</translation>
    </message>
    <message>
        <source>Diese Taste kann das Spiel nicht lesen.</source>
        <translation>The game cannot read this key.</translation>
    </message>
    <message>
        <source>%1 ist im Spiel fest belegt.</source>
        <translation>%1 is reserved by the game.</translation>
    </message>
    <message>
        <source>Taste drücken …</source>
        <translation>Press a key …</translation>
    </message>
</context>
<context>
    <name>SendDialog</name>
    <message>
        <source>Highscore versenden</source>
        <translation>Send high score</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Spielername:</source>
        <translation>Player name:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>Versenden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SoundPage</name>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Sound (aktiviert)</source>
        <translation>Enable sound</translation>
    </message>
    <message>
        <source>Audio-Controller:</source>
        <translation>Audio device:</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Musik (aktiviert)</source>
        <translation>Enable music</translation>
    </message>
    <message>
        <source>Lautstärke:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Untertitel (aktiviert)</source>
        <translation>Show captions</translation>
    </message>
    <message>
        <source>Die gesprochenen Worte stehen auch auf der Worttafel.</source>
        <translation>The spoken words are written on the word board too.</translation>
    </message>
</context>
</TS>
