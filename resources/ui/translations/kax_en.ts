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
        <translation>The shooting gallery in the green</translation>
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
        <source>© 2026 Orval Works. Alle Rechte vorbehalten.</source>
        <translation>© 2026 Orval Works. All rights reserved.</translation>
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
</context>
<context>
    <name>SendDialog</name>
    <message>
        <source>Highscore versenden</source>
        <translation>Send highscore</translation>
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
        <translation>Sound (on)</translation>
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
        <translation>Music (on)</translation>
    </message>
    <message>
        <source>Lautstärke:</source>
        <translation>Volume:</translation>
    </message>
</context>
</TS>
