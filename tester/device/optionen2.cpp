/*
 * Stores the surface options as a record file and the manual window height as a single text line.
 * The records are spread over two state objects, haupt() and geraet(), so a load changes both.
 * Loading and saving the options goes through the shared helpers, which show a message on failure;
 * the window height functions only return false.
 */
#include "tester/device/optionen2.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/optionen.h"
#include "tester/core/hauptzustand.h"

#include <QDir>


void Optionen2Lesen(QIODevice &d)
{
    HauptZustand &h = haupt();
    GeraeteEinstellungen &g = geraet();
    h.exe1Name = TextLaden(d);
    h.exe1Befehl = TextLaden(d);
    // The second program's command comes before its name, the reverse of the first program. The
    // writer keeps the same order, and straightening only one side would swap the two texts.
    h.exe2Befehl = TextLaden(d);
    h.exe2Name = TextLaden(d);
    h.exe1Warten = FlagLaden(d);
    h.exe2Warten = FlagLaden(d);
    g.spezialStabi = FlagLaden(d);
    g.spezialNixie = FlagLaden(d);
    g.spezialMagAuge = FlagLaden(d);
    g.spezialZaehlroehre = FlagLaden(d);
    g.spezialThyratron = FlagLaden(d);
    g.remarksLaden = FlagLaden(d);
    g.remarksVerzoegerung = IntLaden(d);
    g.remarksX = IntLaden(d);
    g.remarksY = IntLaden(d);
    g.remarksW = IntLaden(d);
    g.remarksH = IntLaden(d);
    g.remarksNachVorne = FlagLaden(d);
}

void Optionen2Schreiben(QIODevice &d)
{
    const HauptZustand &h = haupt();
    const GeraeteEinstellungen &g = geraet();
    TextSpeichern(h.exe1Name, d);
    TextSpeichern(h.exe1Befehl, d);
    TextSpeichern(h.exe2Befehl, d);
    TextSpeichern(h.exe2Name, d);
    BoolSpeichern(h.exe1Warten, d);
    BoolSpeichern(h.exe2Warten, d);
    BoolSpeichern(g.spezialStabi, d);
    BoolSpeichern(g.spezialNixie, d);
    BoolSpeichern(g.spezialMagAuge, d);
    BoolSpeichern(g.spezialZaehlroehre, d);
    BoolSpeichern(g.spezialThyratron, d);
    BoolSpeichern(g.remarksLaden, d);
    IntSpeichern(g.remarksVerzoegerung, d);
    IntSpeichern(g.remarksX, d);
    IntSpeichern(g.remarksY, d);
    IntSpeichern(g.remarksW, d);
    IntSpeichern(g.remarksH, d);
    BoolSpeichern(g.remarksNachVorne, d);
}

bool Optionen2Laden(const QString &pfad)
{
    return OptionsdateiLaden(pfad, Optionen2Lesen, QStringLiteral(" 2"));
}

bool Optionen2Speichern(const QString &pfad)
{
    return OptionsdateiSpeichern(pfad, Optionen2Schreiben, QStringLiteral(" 2"));
}

QString Optionen2Datei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("Optionen2.dat"));
}

QString FensterhoeheDatei()
{
    // Without a known program folder the path depends on the current directory of the process at
    // the moment of the call.
    const QString ordner = bibliothek().programmordner.isEmpty() ? QDir::currentPath() : bibliothek().programmordner;
    return Pfade::inOrdner(ordner, QStringLiteral("ManualMainWindowHeight.txt"));
}

bool FensterhoeheLesen(const QString &pfad, QString &zeile)
{
    // The result comes from this flag and not from TagDateiLesen, because a file that opens but
    // yields no line must also count as a failure. In both cases zeile keeps the caller's text.
    bool gelesen = false;
    TagDateiLesen(pfad, [&](QIODevice &d) {
        if (ZeileLesen(d) == 0) {
            zeile = PufferNachText();
            gelesen = true;
        }
    });
    return gelesen;
}

bool FensterhoeheSchreiben(const QString &pfad, const QString &zeile)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &d) {
        // The text travels through a line buffer outside this function: it is filled here and
        // written by the next call, so nothing that uses the buffer may come between them.
        TextNachPuffer(zeile);
        ZeileSchreiben(d);
    });
}
