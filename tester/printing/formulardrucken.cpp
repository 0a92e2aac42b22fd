/*
 * Prints one page from a print form. FormularDruckenExecute walks the object rows, objektDrucken
 * chooses a routine by the kind text, and the title, logo and footer follow after the objects.
 * Indents, colours, fonts and scale live in the shared druckZustand(), so the text, grid and line
 * routines initialise it before making their own settings. Curves, window pictures and barcodes
 * are first written to a temporary file and then placed as pictures. Measured values come from the
 * main window and its model; without that window texts are empty and the grids are left out.
 */
#include "tester/printing/formulardrucken.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/pfeilbarcode.h"
#include "common/version.h"
#include "common/verzeichnisse.h"
#include "common/programmstart.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/pfade.h"
#include "platform/tempordner.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/printing/TfrmGrafikDruck.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QDateTime>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Formular;

namespace {

// Sizes of pictures and charts stay within a page, whatever the form holds.
constexpr int kGroessteMasse = 300;

// One form row with its numbers already parsed. It holds a reference to the form and must not
// outlive it. The meaning of the cells depends on the kind: for a line, w and h are the end point,
// and for a text object the width cell holds the text.
struct Objekt {
    const Druckformular &f;
    int zeile;
    int x, y, w, h;
    QString zelle(int spalte) const { return f.zelle(spalte, zeile); }
};

PruefUmgebung *hauptfenster()
{
    return hauptUmgebung();
}

QString beschriftung(const char *name)
{
    PruefUmgebung *h = hauptfenster();
    return h ? h->anzeigeText(QLatin1String(name)) : QString();
}

QString edtID()
{
    PruefUmgebung *h = hauptfenster();
    return h ? h->messungsId() : QString();
}

QStringList memoZeilen(const char *name)
{
    PruefUmgebung *h = hauptfenster();
    return h ? messmodell().memoZeilen(QLatin1String(name)) : QStringList();
}

void meldung(const QString &zeile)
{
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

QColor farbe(const QString &text)
{
    return farbeAusText(text);
}

void stilCodes(const QString &buchstaben)
{
    // Letters combine: "BU" sends 13 and 15. Nothing is switched back here; FormularDruckenExecute
    // sends 14, 16, 18 and 50 before each object so that a style does not run on into the next
    // one.
    const std::pair<QChar, const char *> codes[] = {{QLatin1Char('B'), "13"}, {QLatin1Char('I'), "17"},
                                                     {QLatin1Char('U'), "15"}, {QLatin1Char('D'), "49"}};
    for (const auto &[b, code] : codes)
        if (buchstaben.contains(b))
            DruckSteuercode(QLatin1String(code));
}

// Text objects (data block false) and data blocks.
void textEinrichten(const Objekt &o, bool datenblock, bool deckend = true)
{
    // Comes first, so that the settings below are made on top of the initial state and not lost to
    // it.
    DruckInitialisieren();
    DruckZustand &z = druckZustand();
    z.deckend = deckend ? 1 : 0;
    z.linksEinzug = o.x;
    // The right indent is what remains of a 210 mm page: x = 20 and w = 100 give 90. A plain text
    // object has no usable width and so gets no right limit here.
    if (datenblock)
        z.rechtsEinzug = 210 - o.x - o.w;
    DruckPosition(o.x, o.y);
    DruckSchriftgroesse(o.h);
    DruckSchriftart(o.zelle(kSchrift));
    DruckSchriftfarbe(farbe(o.zelle(kFarbeP)));
    DruckHintergrundfarbe(farbe(o.zelle(kFarbeE)));
    stilCodes(o.zelle(kStil));
}

int begrenzt(int wert)
{
    // Keeps the sign: 500 becomes 300 and -500 becomes -300. Heights may be negative, which is why
    // the lower limit is not 0.
    return std::clamp(wert, -kGroessteMasse, kGroessteMasse);
}

void bildKasten(const Objekt &o, const QString &datei, bool pRegel)
{
    int h = begrenzt(o.h);
    // With pRegel the colour cell is read as an option, and "p" turns the sign of the height, so
    // 80 goes to lbild as -80. Callers that print a generated picture pass false and keep the
    // height as given.
    if (pRegel && o.zelle(kFarbeP) == QLatin1String("p") && h != 0)
        h = -h;
    lbild(o.x, o.y, std::clamp(o.w, 0, kGroessteMasse), h, datei);
}

// Option "e": the configured picture editor, with the picture as its one argument; a
// picture is never run itself.
void zuerstBearbeiten(const Objekt &o, const QString &bild)
{
    if (o.zelle(kFarbeE) != QLatin1String("e"))
        return;
    // A missing or failing editor only leads to a message; bildDrucken goes on and prints the
    // picture as it is.
    const QString editor = geraet().programmBildbearbeitung;
    if (editor.isEmpty()) {
        meldung(Meldungstext(960) + QLatin1Char(' ') + bild);
        return;
    }
    const QString programm = Pfade::finden(QDir::fromNativeSeparators(editor));
    if (!QFileInfo(programm).isFile()) {
        meldung(Meldungstext(959) + QLatin1Char(' ') + editor);
        return;
    }
    // Waits for the editor to end, so that bildKasten afterwards reads the edited picture. The
    // path travels as one list element and may contain spaces.
    if (ProgrammStartenUndWarten(programm, {bild}) != 0)
        meldung(Meldungstext(960) + QLatin1Char(' ') + editor + QLatin1Char(' ') + bild);
}

QString tempBild()
{
    // Curves and window pictures share this one name, so each caller must place its picture before
    // another one is written.
    return PrivateTempDatei(QStringLiteral("temp.bmp"));
}

PruefUmgebung::KurvenAnsicht hauptChart(bool eingang, int system)
{
    PruefUmgebung *h = hauptfenster();
    return h ? h->kurvenAnsicht(eingang, system) : PruefUmgebung::KurvenAnsicht();
}

void kurveDrucken(const Objekt &o, bool eingang)
{
    // For curves the font cell holds the system number; one outside 1 to 3, such as 5, falls back
    // to system 1.
    int s = zahl(o.zelle(kSchrift));
    if (s < 1 || s > 3)
        s = 1;
    // The system and the curve kind are shared state and stay set after the print. Both must be
    // set before KennlinieUebertragenExecute is called below.
    roehre().aktuellesSystem = s;
    PruefUmgebung *h = hauptfenster();
    if (eingang)
        kurvensatz().art = Kurven::kG1;
    else
        kurvensatz().art = h && messmodell().roehrenDaten().cell(s, 51) == QLatin1String("UA/IA")
                               ? Kurven::kA
                               : Kurven::kG2;
    auto *fenster = qobject_cast<TfrmGrafikDruck *>(FensterVon(QStringLiteral("TfrmGrafikDruck")));
    if (!fenster)
        return;
    const int w = std::clamp(o.w, 0, kGroessteMasse);
    const int hh = std::clamp(o.h, 0, kGroessteMasse);
    // Converts the box to chart pixels: 35 x 65 mm give 225 x 358. Without a height the same
    // proportion is applied to the width, so w = 70 and h = 0 give 450 x 716.
    const int breite = static_cast<int>(w * 45.0 / 7.0);
    const int hoehe = hh != 0 ? static_cast<int>(hh * 358.0 / 65.0) : static_cast<int>(breite * 358.0 / 225.0);
    fenster->chartGroesseSetzen(breite, hoehe);
    KennlinieUebertragenExecute();

    const PruefUmgebung::KurvenAnsicht hc = hauptChart(eingang, s);
    // Done after the transfer, so that ranges and titles of the main window's chart replace those
    // the transfer left. The input curve runs from xMin up to 0, the other from 0 up to xMax.
    if (hc.da) {
        if (hc.mitX && eingang)
            fenster->achseUnten()->setRange(hc.xMin, 0);
        else if (hc.mitX)
            fenster->achseUnten()->setRange(0, hc.xMax);
        if (hc.mitY)
            fenster->achseLinks()->setRange(0, hc.yMax);
        fenster->chart()->setTitle(hc.titel);
        // The series count from 1, the names in the view from 0.
        for (int k = 1; k <= 3; ++k)
            fenster->serieA(k)->setName(hc.kurve[k - 1]);
        if (hc.mitX)
            fenster->achseUnten()->setTitleText(hc.xTitel);
    }
    // Refreshed before the picture is taken: titles, ranges and ticks laid out anew.
    if (QGraphicsLayout *l = fenster->chart()->layout())
        l->activate();
    QCoreApplication::processEvents();
    const QString datei = tempBild();
    fenster->bildSpeichern(datei);
    bildKasten(o, datei, false);
}

void widgetBildDrucken(const Objekt &o, QWidget *w)
{
    if (!w || w->width() <= 0 || w->height() <= 0)
        return;
    QImage bild(w->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so parts the widget does not paint need this white
    // ground.
    bild.fill(Qt::white);
    w->render(&bild);
    const QString datei = tempBild();
    // When saving fails nothing is placed, so a picture left under the same name is not printed in
    // its stead.
    if (bild.save(datei, "BMP"))
        bildKasten(o, datei, false);
}

// Column 0 of the printed results holds the captions ("Messwert IA[mA] bei +1/2 dUG1"),
// which GridDrucken clips at their cell: it takes from the other columns the room their
// own texts leave, until each caption prints whole at the table's printed font. The
// table's width and so its scale and font stay as they are.
void beschriftungenEinpassen(DruckGrid &g, int breite)
{
    // Hidden columns have width 0 and add nothing. The sum fixes the scale, so it has to be taken
    // before any width changes.
    int summe = 0;
    for (int s = 0; s < g.colCount(); ++s)
        summe += std::max(0, g.colWidth(s));
    if (summe <= 0 || breite <= 0 || g.colCount() < 2)
        return;
    DruckZustand &z = druckZustand();
    Drucker &drucker = druckerKomponente();
    DruckCanvas &c = drucker.canvas();
    const DruckCanvas::Schrift altSchrift = c.font;
    const double skala = static_cast<double>(breite) / summe; // mm per pixel of the grid
    const QFont schrift = g.gridFont();
    c.font.name = schrift.family();
    // Must come to the size the table prints with, or the measured widths do not fit. A fixed size
    // wins; otherwise 8 points at a scale of 0.25 and a factor of 5.5 give 11.
    drucker.setFontSize(z.schriftgroesseFest != 0 ? z.schriftgroesseFest
                                                  : static_cast<int>(std::trunc(schrift.pointSizeF() * skala * z.schriftFaktor)));
    // Grid pixels a column needs for its widest text (the fixed cells print bold):
    // GridDrucken starts a text 10 device units into its cell and clips it 2 mm - 20 units
    // past the cell's width; one mm spare.
    const double u = z.einheit;
    auto bedarf = [&](int s) {
        int text = 0;
        for (int r = 0; r < g.rowCount(); ++r) {
            c.font.fett = s < g.fixedCols() || r < g.fixedRows();
            text = std::max(text, c.textBreite(g.cell(s, r)));
        }
        // The text fits when text + 10 <= width + 2u - 20; with one spare mm (u) the width needed
        // is text + 30 - u, divided by the units per grid pixel. A text of 300 units with u = 10
        // and a scale of 0.5 needs 320 / 5 = 64 pixels.
        return text > 0 ? (text + 30 - u) / (u * skala) : 0.0;
    };
    // Grid pixels the caption column lacks; zero or less means that the captions already fit and
    // no width changes.
    const double fehlt = bedarf(0) - g.colWidth(0);
    QVector<double> frei(g.colCount(), 0.0);
    double freiSumme = 0.0;
    for (int s = 1; s < g.colCount(); ++s)
        if (g.colWidth(s) > 0) {
            frei[s] = std::max(0.0, g.colWidth(s) - bedarf(s));
            freiSumme += frei[s];
        }
    if (fehlt > 0 && freiSumme > 0) {
        // Each column gives the same share of its spare room. With 30 missing and 20 and 40 spare
        // the share is 0.5 and they give 10 and 20; with 90 missing it stops at 1.0 and the
        // captions gain only 60.
        const double anteil = std::min(1.0, fehlt / freiSumme);
        int genommen = 0;
        for (int s = 1; s < g.colCount(); ++s) {
            if (g.colWidth(s) <= 0)
                continue;
            // Rounded up so that the whole pixels together are not too few; the tiny deduction
            // keeps a computed 10.0000000001 from becoming 11. The limit in the next line holds
            // each column at or above its own need.
            const int weg = static_cast<int>(std::ceil(frei[s] * anteil - 1e-9));
            const int neu = std::max(1, g.colWidth(s) - std::min(weg, static_cast<int>(frei[s])));
            genommen += g.colWidth(s) - neu;
            g.setColWidth(s, neu);
        }
        // Adds the pixels really taken, not the amount wished for, which keeps the sum of the
        // widths equal.
        g.setColWidth(0, g.colWidth(0) + genommen);
    }
    // The canvas is shared with the printing that follows, so its font goes back even when no
    // width was changed.
    c.font = altSchrift;
}

void ergebnisseDrucken(const Objekt &o, const QString &art)
{
    DruckInitialisieren();
    PruefUmgebung *h = hauptfenster();
    if (!h)
        return;
    const StringGrid &quelle = h->ansicht(messmodell().emission());
    DruckGrid &g = drucken().grdDruckEmission;
    if (art == QLatin1String("results"))
        g.setColCount(quelle.colCount());
    g.setRowCount(21);
    for (int c = 0; c < g.colCount(); ++c) {
        // Works on a copy, so hiding and fitting columns leaves the grid of the main window alone.
        g.setColWidth(c, quelle.colWidth(c));
        for (int r = 0; r < 21; ++r)
            g.setCell(c, r, quelle.cell(c, r));
    }
    for (int r : {4, 8, 20})
        for (int c = 1; c <= 3; ++c)
            g.setCellColor(c, r, quelle.cellColor(c, r));
    DruckZustand &z = druckZustand();
    for (int c = 0; c <= 3; ++c)
        z.spaltenCodes[c] = QLatin1Char('a');
    z.schriftFaktor = 5.5;
    QVector<int> verborgen;
    if (art == QLatin1String("results_1system"))
        verborgen = {2, 3};
    else if (art == QLatin1String("results_2systems"))
        verborgen = {3};
    // The hidden grid outlives this call. Its widths are noted before columns are hidden and
    // fitted, and put back after the print.
    QVector<int> breiten;
    for (int c = 0; c < g.colCount(); ++c)
        breiten << g.colWidth(c);
    // Width 0 takes a system out of the table while its cells stay in place. It must precede the
    // fitting, which then neither counts these columns nor takes room from them.
    for (int c : verborgen)
        g.setColWidth(c, 0);
    beschriftungenEinpassen(g, o.w);
    GridDrucken(o.x, o.y, o.w, g);
    for (int c = 0; c < g.colCount(); ++c)
        g.setColWidth(c, breiten[c]);
}

void roehrendatenDrucken(const Objekt &o, const QString &art)
{
    DruckInitialisieren();
    PruefUmgebung *h = hauptfenster();
    if (!h)
        return;
    const StringGrid &quelle = h->ansicht(messmodell().roehrenDaten());
    DruckZustand &z = druckZustand();
    z.spaltenCodes[0] = QLatin1Char('a');
    for (int c = 1; c <= 3; ++c)
        z.spaltenCodes[c] = QLatin1Char('l');
    z.schriftFaktor = 5.5;
    // The complete table prints straight from the source with all its rows; the other kinds copy
    // the first 34 rows into a grid of their own.
    if (art == QLatin1String("tubedata_complete")) {
        GridDrucken(o.x, o.y, o.w, quelle);
        return;
    }
    // The caption column counts too, so one system means 2 columns and two systems mean 3. Plain
    // "tubedata" keeps the source's full count.
    int spalten = quelle.colCount();
    if (art == QLatin1String("tubedata_1system"))
        spalten = 2;
    else if (art == QLatin1String("tubedata_2systems"))
        spalten = 3;
    DruckGrid g(spalten, 34);
    for (int c = 0; c < spalten; ++c) {
        g.setColWidth(c, quelle.colWidth(c));
        for (int r = 0; r < 34; ++r)
            g.setCell(c, r, quelle.cell(c, r));
    }
    GridDrucken(o.x, o.y, o.w, g);
}

// The barcode's code runs down the box (the picture is turned): its modules get a whole
// number of the printer's dots, at least 0.25 mm, more where the box's height has room;
// the bars fill the box's width.
void barcodeDrucken(const Objekt &o)
{
    QString text;
    if (drucken().barcodeRNameGesucht)
        text = roehre().nameAngefragt;
    // With both boxes set, a name ECC83 and the ID 15 give "ECC83#15"; with the ID alone it is
    // "#15".
    if (drucken().barcodeID)
        text += QLatin1Char('#') + edtID();
    const QString datei = PrivateTempDatei(QStringLiteral("Barcode.bmp"));
    DruckZustand &z = druckZustand();
    const unsigned char vorher = z.barcodeDrehen;
    // Shared setting: turned on only for this one bitmap and then put back to the value found.
    z.barcodeDrehen = 1;
    BarcodeBitmapErzeugen(text, kBarcodeCode93, datei);
    z.barcodeDrehen = vorher;
    const QImage bild(datei, "BMP");
    // Also keeps a height of 0 from reaching the division by the module count below.
    if (bild.isNull() || bild.height() <= 0) {
        bildKasten(o, datei, false);
        return;
    }
    const int u = z.einheit;
    const double dpi = druckerKomponente().aufloesung();
    const double einheitenJePunkt = 254.0 / dpi; // device units of 0.1 mm
    const int module = bild.height();           // one picture pixel a module
    // 0.25 mm is 2.95 dots at 300 dpi and becomes 3. The small deduction keeps an exact whole
    // number, such as 5 at 508 dpi, from being rounded up to 6.
    const int punkteMin = static_cast<int>(std::ceil(0.25 * dpi / 25.4 - 1e-9));
    // Rounded down to stay in the box: 40 mm at u = 10 and 300 dpi are about 472 dots, which gives
    // 100 modules 4 dots each.
    const int punkteBox = static_cast<int>(std::floor(std::clamp(o.h, 0, kGroessteMasse) * u / einheitenJePunkt / module));
    // The minimum wins over the box. 100 modules in 20 mm would get 2 dots, but take 3 and print
    // 25.4 mm long.
    const int punkte = std::max(punkteMin, punkteBox);
    const int laenge = static_cast<int>(std::lround(module * punkte * einheitenJePunkt));
    const int breite = std::clamp(o.w, 1, kGroessteMasse) * u;
    // lbildPixel takes device units, so the position in mm is multiplied by u here, unlike in the
    // calls to lbild.
    lbildPixel(o.x * u, o.y * u, breite, laenge, datei);
}

void bildDrucken(const Objekt &o, const QString &datei)
{
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return;
    // Has to come before the placing, so that the page shows the edited picture.
    zuerstBearbeiten(o, datei);
    bildKasten(o, datei, true);
}

QString bestandsbild()
{
    const QString nummer = MessnummerOrdnerName(edtID());
    // Without a valid measurement number there is no folder to search, and the empty path makes
    // bildDrucken print nothing.
    if (nummer.isEmpty())
        return {};
    const QDir ordner(bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + nummer);
    // Names ending in 1 are preferred, then the first by name is taken: of "a2.jpg" and "b1.jpg"
    // it is "b1.jpg". The second pattern is tried only when the first finds nothing.
    for (const QString &muster : {QStringLiteral("*1.jpg"), QStringLiteral("*.jpg")}) {
        const QStringList l = ordner.entryList({muster}, QDir::Files, QDir::Name);
        if (!l.isEmpty())
            return ordner.filePath(l.first());
    }
    return {};
}

void objektDrucken(const Objekt &o)
{
    // Kinds are compared as exact text; a row with an unknown kind or none prints nothing.
    const QString art = o.zelle(kArt);
    if (art == QLatin1String("barcode")) {
        barcodeDrucken(o);
    } else if (art == QLatin1String("curve_evaluation")) {
        if (auto *a = qobject_cast<TfrmKennlinienAuswerten *>(FensterVon(QStringLiteral("TfrmKennlinienAuswerten")))) {
            // Shown with its events handled before the picture is taken, and closed again once the
            // file is written.
            a->show();
            QCoreApplication::processEvents();
            const QString datei = tempBild();
            a->chartBild().save(datei, "BMP");
            a->close();
            bildKasten(o, datei, false);
        }
    } else if (art == QLatin1String("curve_time")) {
        // The time-course window is found at run time by name, as is its chart.
        if (QWidget *z = FensterVon(QStringLiteral("TfrmZeitverlauf")))
            widgetBildDrucken(o, z->findChild<QWidget *>(QStringLiteral("chtAnodenstrom")));
    } else if (art == QLatin1String("curve_Ua_Ug2")) {
        kurveDrucken(o, false);
    } else if (art == QLatin1String("curve_Ug")) {
        kurveDrucken(o, true);
    } else if (art == QLatin1String("date+time")) {
        textEinrichten(o, false);
        const QDateTime jetzt = Uhr::datumZeit();
        DruckText(jetzt.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  ") + jetzt.toString(QStringLiteral("HH:mm:ss")));
        DruckZeileAusgeben();
    } else if (art == QLatin1String("gridcurrent") || art == QLatin1String("heater") || art == QLatin1String("shorttest")
               || art == QLatin1String("remarks_to_tube")) {
        // Only a heater block with the background cell "16777215" is set up with deckend 0; the
        // other kinds sharing this branch keep 1.
        const bool deckend = art != QLatin1String("heater") || o.zelle(kFarbeE) != QLatin1String("16777215");
        textEinrichten(o, true, deckend);
        const char *memo = art == QLatin1String("gridcurrent") ? "memVakum"
                           : art == QLatin1String("heater")    ? "memFadentest"
                           : art == QLatin1String("shorttest") ? "memKurzschlusstest"
                                                               : "memDruckbemerkungen";
        MemoDrucken(memoZeilen(memo));
        DruckZeileAusgeben();
    } else if (art == QLatin1String("heaterdata")) {
        textEinrichten(o, true);
        DruckText(Meldungstext(547) + beschriftung("labHeizungVo") + Meldungstext(548) + beschriftung("labHeizungA")
                  + QStringLiteral(" A, ") + Meldungstext(549) + beschriftung("labHeizart"));
        DruckZeileAusgeben();
    } else if (art == QLatin1String("#ID")) {
        textEinrichten(o, false);
        DruckText(QLatin1Char('#') + edtID());
        DruckZeileAusgeben();
    } else if (art == QLatin1String("line")) {
        DruckInitialisieren();
        druckZustand().deckend = 0;
        DruckStiftfarbe(farbe(o.zelle(kFarbeP)));
        // For a line the second colour cell holds the pen width.
        DruckStiftbreite(zahl(o.zelle(kFarbeE)));
        DruckStiftstil(Qt::SolidLine);
        DruckMoveTo(o.x, o.y);
        DruckLineTo(o.w, o.h);
    } else if (art == QLatin1String("picture_1") || art == QLatin1String("picture_2")) {
        // The font cell holds the picture's file name here. It is joined to the folder without a
        // separator.
        bildDrucken(o, Pfade::finden(bibliothek().globaleDatenOrdner + o.zelle(kSchrift)));
    } else if (art == QLatin1String("remarks")) {
        textEinrichten(o, true);
        DruckText(beschriftung("labBemerkungen"));
        DruckZeileAusgeben();
    } else if (art.startsWith(QLatin1String("results"))
               && (art == QLatin1String("results") || art == QLatin1String("results_1system")
                   || art == QLatin1String("results_2systems"))) {
        ergebnisseDrucken(o, art);
    } else if (art == QLatin1String("socket")) {
        Objekt fest = o;
        DruckInitialisieren();
        druckZustand().deckend = 1;
        druckZustand().linksEinzug = o.x;
        DruckPosition(o.x, o.y);
        // Font and colours are constants because this kind's colour cells may carry the picture
        // options "p" and "e"; bildKasten reads the first of them below.
        DruckSchriftgroesse(9);
        DruckSchriftart(QStringLiteral("ARIAL"));
        DruckSchriftfarbe(Qt::black);
        DruckHintergrundfarbe(Qt::white);
        stilCodes(o.zelle(kStil));
        DruckText(Meldungstext(550) + QLatin1Char(' ') + beschriftung("labSockel"));
        DruckZeileAusgeben();
        // Moves the picture 10 mm below the caption, on a copy because the object itself is const.
        fest.y = o.y + 10;
        bildKasten(fest, Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("Sockel_PinNr/") + roehre().sockelbildName), true);
    } else if (art == QLatin1String("text")) {
        textEinrichten(o, false);
        // The width cell holds the text to print, which is why textEinrichten is called without
        // using a width.
        DruckText(o.zelle(kBreite));
        DruckZeileAusgeben();
    } else if (art == QLatin1String("tubedata") || art == QLatin1String("tubedata_1system")
               || art == QLatin1String("tubedata_2systems") || art == QLatin1String("tubedata_complete")) {
        roehrendatenDrucken(o, art);
    } else if (art == QLatin1String("tubepicture")) {
        // The window, when there is one, loads the tube picture before its path is read from the
        // shared state.
        if (auto *b = qobject_cast<TfrmValdrixBilder *>(FensterVon(QStringLiteral("TfrmValdrixBilder"))))
            b->RoehrenbildLadenExecute();
        bildDrucken(o, roehrenDb().roehrenbildDatei);
    } else if (art == QLatin1String("tubepicture_stock")) {
        roehrenDb().roehrenbildDatei.clear();
        // The shared path is replaced and stays so after the print; when no stock picture is found
        // it is left empty.
        roehrenDb().roehrenbildDatei = bestandsbild();
        bildDrucken(o, roehrenDb().roehrenbildDatei);
    }
}

QString ohneDoppeltriode(QString name)
{
    return name.remove(QStringLiteral("Triode(double)"));
}

} // namespace

void FormularDruckenExecute(const Druckformular &f)
{
    Drucker &d = druckerKomponente();
    d.canvas().setzePinselfarbe(Qt::white);
    d.canvas().pen.farbe = Qt::white;
    const int randLinks = zahl(f.randLinks);
    const int randOben = zahl(f.randOben);
    druckZustand().schriftFaktor = 5.0;
    // Logo and footer by the paper format (an unknown one is placed as A4).
    const int format = f.papierformat == 1 || f.papierformat == 2 ? f.papierformat : 0;
    // Top of the footer in mm, moved by the form's lower margin: a margin of 5 on A4 gives 272,
    // and the objects must end at 271.
    const int fussY = zahl(f.randUnten) + (format == 1 ? 252 : format == 2 ? 130 : 267);

    {
        // The objects stay above the footer.
        struct Unterkante {
            // At least 1, because 0 is the value the destructor writes to lift the limit. The
            // limit ends with the block, so the footer below it can still print.
            explicit Unterkante(int mm) { druckZustand().unterkante = std::max(1, mm); }
            ~Unterkante() { druckZustand().unterkante = 0; }
        } unterkante(fussY - 1);
        // Starts at 1: row 0 is not treated as an object.
        for (int r = 1; r < f.objekte.rowCount(); ++r) {
            const Objekt o{f, r, zahl(f.zelle(kX, r)), zahl(f.zelle(kY, r)), zahl(f.zelle(kBreite, r)),
                           zahl(f.zelle(kHoehe, r))};
            for (const char *code : {"14", "16", "18", "50"})
                DruckSteuercode(QLatin1String(code));
            objektDrucken(o);
        }
        // Puts out text still waiting while the lower limit is in force.
        DruckZeileAusgeben();
    }

    for (const char *code : {"14", "16", "18", "50"})
        DruckSteuercode(QLatin1String(code));
    // Page header.
    DruckInitialisieren();
    druckZustand().linksEinzug = randLinks;
    DruckPosition(randLinks, randOben);
    // The line feed is made at size 10 before the title's 14 is set, so the title's distance from
    // the margin follows the smaller size.
    DruckSchriftgroesse(10);
    DruckNeueZeile();
    DruckSchriftart(QStringLiteral("ARIAL"));
    DruckSchriftgroesse(14);
    DruckSteuercode(QStringLiteral("13"));
    const QString gesucht = ohneDoppeltriode(roehre().nameAngefragt);
    const QString name = ohneDoppeltriode(roehre().nameZuLaden);
    // When the names differ both are shown, as in "E83CC (ECC83)"; equal names appear once. They
    // are compared after the double triode suffix is taken off, so that suffix alone does not
    // count as a difference.
    DruckText((gesucht != name ? gesucht + QStringLiteral(" (") + name + QLatin1Char(')') : name) + Meldungstext(544));
    DruckSteuercode(QStringLiteral("14"));
    DruckZeileAusgeben();

    lbild(randLinks + (format == 1 ? 170 : 160), randOben, 25, 0, Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("logo.bmp")));
    // A footer longer than the line goes on at the form's left margin and ends as far
    // from the right edge (not at the page's edges, outside what a printer prints).
    druckZustand().linksEinzug = std::max(0, randLinks);
    druckZustand().rechtsEinzug = std::max(0, randLinks);
    DruckPosition(randLinks, fussY);
    DruckSchriftgroesse(10);
    DruckSchriftfarbe(QColor(0, 0, 255));
    DruckSteuercode(QStringLiteral("13"));
    DruckText(Meldungstext(551));
    DruckSchriftgroesse(10);
    DruckText(QStringLiteral(" V") + TMyVersion().FileVersion);
    DruckText(QStringLiteral("  -  Valdrix Röhrenprüftechnik"));
    DruckSteuercode(QStringLiteral("14"));
    DruckSchriftfarbe(Qt::black);
    DruckSchriftgroesse(8);
    if (!bibliothek().protokollzusatz.isEmpty())
        DruckText(QStringLiteral("  ") + bibliothek().protokollzusatz);
    DruckZeileAusgeben();
}

bool DruckformularSeiteDrucken(const QString &pfad)
{
    DruckenZustand &z = drucken();
    // Set before the load, so after a failed load the shared state already names the new path
    // although nothing is printed. The form is loaded into the shared one the designer shows.
    z.druckformularPfad = pfad;
    if (!DruckformularLadenExecute(z.formular, pfad))
        return false;
    FormularDruckenExecute(z.formular);
    return true;
}
