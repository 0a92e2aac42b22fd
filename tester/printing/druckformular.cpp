/*
 * Turns a print form into its byte records and back, and converts the texts of its cells into
 * sizes and colours. Reading has two stages: the records are first checked and taken into a copy,
 * then anzeigeVorbereiten() derives the display colours and preview pictures, which the file does
 * not hold. Whoever reads a form has to run that second stage, or the display data still belongs
 * to the form before. The print state shared by the program also lives here, as one object.
 */
#include "tester/printing/druckformular.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/pfade.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <QFileInfo>

#include <cmath>

namespace Formular {

// Sizes are Letter for 1, A5 landscape for 2 and A4 for the rest, so a paper index read from a
// file needs no range check.
Papier papier(int index)
{
    switch (index) {
    case 1:
        return {216, 279};
    case 2:
        return {210, 148};
    default:
        return {210, 297};
    }
}

int zahl(const QString &text)
{
    const double w = TextNachDouble(text);
    if (!std::isfinite(w))
        return 0;
    // The bounds come before the cast because converting a double outside the int range is
    // undefined. A value of 12.9 gives 12, one of 1000000 gives 100000.
    return static_cast<int>(std::clamp(w, -100000.0, 100000.0));
}

// Red sits in the lowest byte: 255 is red and 16711680 (0xFF0000) is blue. The top byte is
// ignored, and a negative value wraps, so -1 gives white.
QColor windowsFarbe(qint64 wert)
{
    const quint32 w = static_cast<quint32>(wert);
    return QColor(static_cast<int>(w & 0xFF), static_cast<int>((w >> 8) & 0xFF), static_cast<int>((w >> 16) & 0xFF));
}

QColor farbeAusText(const QString &text)
{
    const double w = TextNachDouble(text);
    if (!std::isfinite(w))
        return windowsFarbe(0);
    return windowsFarbe(static_cast<qint64>(std::clamp(w, -4294967295.0, 4294967295.0)));
}

} // namespace Formular

using namespace Formular;

namespace {

const char *const kKopf[kSpalten] = {"objekt", "X", "Y", "width/X2/Text", "Y2/size", "col/p", "col/e",
                                     "font/syst/file", "weite", "höhe", "FontStyle"};

// Kinds whose columns 5 and 6 hold no colour; column 6 of a line is its pen width.
const QStringList &ohneFarbe()
{
    static const QStringList l = {"socket", "barcode", "picture_1", "picture_2", "tubepicture", "tubepicture_stock",
                                  "curve_evaluation", "curve_time", "curve_Ua_Ug2", "curve_Ug"};
    return l;
}

} // namespace

Druckformular::Druckformular() : objekte(kSpalten, kZeilen, 0, 1)
{
    leeren();
}

void Druckformular::leeren()
{
    papierformat = 0;
    randLinks = QStringLiteral("10");
    randOben = QStringLiteral("10");
    randUnten = QStringLiteral("0");
    // A fresh grid also restores the 11 by 41 size, whatever the old one had; the captions in row
    // 0 then have to be written again.
    objekte = MemoryGrid(kSpalten, kZeilen, 0, 1);
    for (int c = 0; c < kSpalten; ++c)
        objekte.setCell(c, 0, QString::fromUtf8(kKopf[c]));
    for (auto &spalte : anzeigeFarbe)
        for (QColor &f : spalte)
            f = Qt::white;
}

void Druckformular::anzeigeVorbereiten(const QString &gemeinsamerDatenordner)
{
    // The colour array has room for kZeilen rows only, so a longer grid is cut here.
    const int zeilen = std::min(objekte.rowCount(), kZeilen);
    for (int r = 1; r < zeilen; ++r) {
        const QString art = zelle(kArt, r);
        for (int i = 0; i < 2; ++i) {
            const QString wert = zelle(kFarbeP + i, r);
            const bool weiss = wert.isEmpty() || ohneFarbe().contains(art) || (i == 1 && art == QLatin1String("line"));
            anzeigeFarbe[i][r] = weiss ? QColor(Qt::white) : farbeAusText(wert);
        }
    }
    for (int r = 1; r < objekte.rowCount(); ++r) {
        const QString art = zelle(kArt, r);
        const QString name = zelle(kSchrift, r);
        if ((art != QLatin1String("picture_1") && art != QLatin1String("picture_2")) || name.isEmpty())
            continue;
        const QString endung = QFileInfo(name).suffix().toLower();
        // The format follows the file ending, in either case; other endings, "jpeg" among them,
        // are passed over.
        const char *format = endung == QLatin1String("bmp") ? "BMP" : endung == QLatin1String("jpg") ? "JPG" : nullptr;
        if (!format)
            continue;
        QImage bild;
        // The picture is loaded into a local image first, so a failed load keeps the earlier
        // preview. If several rows have the same kind, the last one that loads wins.
        if (!bild.load(Pfade::finden(gemeinsamerDatenordner + name), format))
            continue;
        (art == QLatin1String("picture_1") ? vorschauBild1 : vorschauBild2) = bild;
    }
}

// The order of the records is the format: DruckformularLesen() and kopfLaenge() expect the same
// int, three texts and grid.
void DruckformularSchreiben(const Druckformular &f, QIODevice &datei)
{
    IntSpeichern(f.papierformat, datei);
    TextSpeichern(f.randLinks, datei);
    TextSpeichern(f.randOben, datei);
    TextSpeichern(f.randUnten, datei);
    GridSpeichern(f.objekte, datei, 0);
}

namespace {

// Length of the leading records (an int and three texts) when they are whole, else -1.
qsizetype kopfLaenge(const QByteArray &daten)
{
    // Each record is a type byte, a little-endian length of four bytes and the content. Margin
    // texts of 2, 2 and 1 bytes give 9 + 7 + 7 + 6 = 29, where the grid block starts.
    qsizetype pos = 0;
    auto satz = [&](char typ, qint32 min, qint32 max) {
        if (daten.size() - pos < 5 || daten.at(pos) != typ)
            return false;
        const qint32 laenge = qFromLittleEndian<qint32>(daten.constData() + pos + 1);
        pos += 5;
        if (laenge < min || laenge > max || daten.size() - pos < laenge)
            return false;
        pos += laenge;
        return true;
    };
    if (!satz('i', 4, 4))
        return -1;
    for (int i = 0; i < 3; ++i)
        if (!satz('S', 0, kTextLaengeGrenze))
            return -1;
    return pos;
}

} // namespace

bool DruckformularLesen(const QByteArray &daten, Druckformular &formular)
{
    // Every record is checked whole before anything is taken (an empty text and a missing
    // one read alike), so a file that ends early never gives half a form.
    const qsizetype kopf = kopfLaenge(daten);
    if (kopf < 0 || !GridDateiPruefen(daten.mid(kopf)))
        return false;
    QBuffer puffer;
    puffer.setData(daten);
    puffer.open(QIODevice::ReadOnly);
    // Starts as a copy so that the preview pictures, which are not in the records, survive the
    // final move.
    Druckformular neu = formular;
    neu.papierformat = IntLaden(puffer);
    neu.randLinks = TextLaden(puffer);
    neu.randOben = TextLaden(puffer);
    neu.randUnten = TextLaden(puffer);
    GridLaden(neu.objekte, puffer);
    formular = std::move(neu);
    return true;
}

#include "tester/printing/druckzustand.h"

DruckenZustand &drucken()
{
    static DruckenZustand z;
    return z;
}

void druckenZuruecksetzen()
{
    // Assigns into the same object, so references obtained from drucken() earlier stay valid and
    // see the reset values.
    drucken() = DruckenZustand();
}
