/*
 * Judges measured values against one shared set of thresholds and reads and writes that set. Grid
 * cells arrive as text: TextIstZahl decides whether there is a result at all, and only then is the
 * text converted and compared. The judging functions fetch the thresholds anew at each call, so a
 * change applies from the next call on, but cells already painted keep their colour until
 * StatischeErgebnisseFaerben runs again. Reading and writing must keep the same field order,
 * because values are assigned by position.
 */
#include "tester/ampel/ampel.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/database/programmanbindung.h"

#include <QIODevice>

#include <cctype>
#include <cmath>

namespace {
AmpelSchwellen &instanz()
{
    static AmpelSchwellen s;
    return s;
}

bool keineZahl(const QString &zelle)
{
    return !TextIstZahl(zelle);
}
} // namespace

AmpelSchwellen &ampelSchwellen()
{
    return instanz();
}

void ampelSchwellenZuruecksetzen()
{
    instanz() = AmpelSchwellen{};
}

void AmpelSchwellenAnbinden()
{
    // The function reads the thresholds whenever it is called, so binding once is enough and later
    // changes still arrive.
    programmAnbindung().iaSchwellen = [] { return IaSchwellen{ampelSchwellen().iaBrauchbar, ampelSchwellen().iaGut}; };
}

bool TextIstZahl(const QString &text)
{
    const BibliothekZustand &z = bibliothek();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QByteArray kopie;
    for (const QChar c : t) {
        if (c == z.tausenderTrenner)
            continue;
        // Must come before the cast to char, which would cut the code down to its low byte: U+0130
        // would turn into the digit 0.
        if (c.unicode() >= 0x80)
            return false;
        kopie += c == z.dezimalTrenner ? '.' : static_cast<char>(c.unicode());
    }
    // Plain decimal notation only: no hexadecimal, infinity or "nan" forms.
    for (const char c : kopie)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    bool ok = false;
    const double v = kopie.toDouble(&ok);
    return ok && std::isfinite(v);
}

QColor AmpelFarbe(Ampel a)
{
    switch (a) {
    case Ampel::Rot: return QColor(255, 85, 81);
    case Ampel::Gelb: return QColor(255, 255, 0);
    case Ampel::Gruen: return QColor(164, 254, 73);
    default: return QColor(Qt::white);
    }
}

// A threshold belongs to the better colour: with 40 and 60, 39.9 is red, 40 yellow and 60 green.
Ampel AmpelAnodenstrom(const QString &zelle)
{
    if (keineZahl(zelle))
        return Ampel::Weiss;
    const AmpelSchwellen &s = ampelSchwellen();
    const double v = TextNachDouble(zelle);
    if (v < s.iaBrauchbar)
        return Ampel::Rot;
    return v < s.iaGut ? Ampel::Gelb : Ampel::Gruen;
}

Ampel AmpelSteilheit(const QString &zelle, double sollS)
{
    // A nominal value of zero means there is nothing to compare with, and it would be a division
    // by zero below.
    if (keineZahl(zelle) || sollS == 0.0)
        return Ampel::Weiss;
    const AmpelSchwellen &s = ampelSchwellen();
    // A cell of 2.5 against a nominal 5 gives 50 percent, yellow with the start values. A negative
    // nominal value counts as 0 percent.
    const double p = sollS > 0.0 ? TextNachDouble(zelle) * 100.0 / sollS : 0.0;
    if (p < s.sBrauchbar)
        return Ampel::Rot;
    return p < s.sGut ? Ampel::Gelb : Ampel::Gruen;
}

// Runs the other way round, as less current is better: with 0.2 and 1, 0.1 is green, 0.2 yellow
// and 1 red.
Ampel AmpelGitterstrom(const QString &zelle)
{
    if (keineZahl(zelle))
        return Ampel::Weiss;
    const AmpelSchwellen &s = ampelSchwellen();
    const double v = TextNachDouble(zelle);
    if (v < s.igFraglich)
        return Ampel::Gruen;
    return v < s.igSchlecht ? Ampel::Gelb : Ampel::Rot;
}

Ampel AmpelIaProzent(double prozent)
{
    if (prozent == 0.0)
        return Ampel::Weiss;
    const AmpelSchwellen &s = ampelSchwellen();
    if (prozent > 0.0 && prozent < s.iaBrauchbar)
        return Ampel::Rot;
    if (prozent < s.iaBrauchbar)
        return Ampel::Weiss; // negative percentages get no colour
    return prozent < s.iaGut ? Ampel::Gelb : Ampel::Gruen;
}

// Truncated, not rounded: a maximum of 150 and a threshold of 40 give 26.67, so 26. A maximum of
// zero or less gives 0.
int IaProzentBand1(double maximum)
{
    return maximum > 0.0 ? static_cast<int>(std::trunc(100.0 / maximum * ampelSchwellen().iaBrauchbar)) : 0;
}

// Returns the distance between the two thresholds, not the position of the upper one: 40 and 60 on
// a maximum of 150 give 13.33, so 13.
int IaProzentBand2(double maximum)
{
    const AmpelSchwellen &s = ampelSchwellen();
    return maximum > 0.0 ? static_cast<int>(std::trunc(100.0 / maximum * (s.iaGut - s.iaBrauchbar))) : 0;
}

void StatischeErgebnisseFaerben(const StringGrid &emission, const StringGrid &roehrenDaten,
                                const std::function<void(int, int, Ampel)> &farbeSetzen)
{
    const AmpelSchwellen &s = ampelSchwellen();
    // Row after row in this order, so a later colour replaces an earlier one.
    for (int i = 1; i <= 3; ++i) {
        // A row whose switch is off is still painted, in white, which clears a colour from an
        // earlier run.
        farbeSetzen(i, kZeileIaProzent,
                    s.iaBewerten == 1 ? AmpelAnodenstrom(emission.cell(i, kZeileIaProzent)) : Ampel::Weiss);
        const double sollS = TextNachDouble(roehrenDaten.cell(i, kZeileSollSteilheit));
        farbeSetzen(i, kZeileSteilheit,
                    s.sBewerten == 1 ? AmpelSteilheit(emission.cell(i, kZeileSteilheit), sollS) : Ampel::Weiss);
        farbeSetzen(i, kZeileGitterstrom,
                    s.igBewerten == 1 ? AmpelGitterstrom(emission.cell(i, kZeileGitterstrom)) : Ampel::Weiss);
    }
}

void AuswertenRoehreLesen(QIODevice &datei, AmpelSchwellen &s)
{
    // Record by record: the first value the file no longer holds ends the reading, so
    // a short file keeps the defaults behind its end instead of zeros.
    double *werte[] = {&s.iaBrauchbar, &s.iaGut, &s.sBrauchbar, &s.sGut, &s.igFraglich, &s.igSchlecht};
    for (double *w : werte) {
        const double v = DoubleLaden(datei);
        if (Lesestatus() != 0)
            return;
        *w = v;
    }
    // Reached only when all six doubles were there. Any nonzero flag is stored as 1, because the
    // judging tests for exactly 1.
    int *schalter[] = {&s.iaBewerten, &s.sBewerten, &s.igBewerten, &s.vierterSchalter};
    for (int *w : schalter) {
        const qint32 v = IntLaden(datei);
        if (Lesestatus() != 0)
            return;
        *w = v != 0 ? 1 : 0;
    }
}

void AuswertenRoehreSchreiben(QIODevice &datei, const AmpelSchwellen &s)
{
    for (double w : {s.iaBrauchbar, s.iaGut, s.sBrauchbar, s.sGut, s.igFraglich, s.igSchlecht})
        DoubleSpeichern(w, datei);
    for (int w : {s.iaBewerten, s.sBewerten, s.igBewerten, s.vierterSchalter})
        BoolSpeichern(w != 0 ? 1 : 0, datei);
}

void AuswertenRoehreLaden(const QString &pfad)
{
    // Reads straight into the shared object: a file that ends after two doubles changes
    // iaBrauchbar and iaGut and nothing else.
    TagDateiLesen(pfad, [](QIODevice &d) { AuswertenRoehreLesen(d, ampelSchwellen()); });
}

bool AuswertenRoehreSpeichern(const QString &pfad)
{
    const AmpelSchwellen s = ampelSchwellen();
    return TagDateiSchreiben(pfad, [&s](QIODevice &d) { AuswertenRoehreSchreiben(d, s); });
}
