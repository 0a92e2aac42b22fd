/*
 * Spreads stock records over strips and prints pages of 1 to 4 strips. The planner turns records
 * and their counts into pages, one per call, and remembers the unfinished run of copies between
 * calls. A reader builds one such record from the dBASE record that is current. The page printer
 * takes over the program-wide printer component while its document lasts and hands it back; the
 * strips themselves are drawn partly on the canvas and partly through the print helpers.
 */
#include "tester/etiketten/rollendruck.h"

#include "common/dbase.h"
#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/pfeilbarcode.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"

#include <QPainter>

#include <algorithm>

RollenPlaner::RollenPlaner(QVector<RollenDatensatz> saetze, int streifenProSeite, bool mengeProTyp, qint64 anzahl)
    : m_saetze(std::move(saetze)), m_n(std::clamp(streifenProSeite, 1, 4)), m_mengeProTyp(mengeProTyp),
      m_anzahl(anzahl)
{
}

qint64 RollenPlaner::anzahlVon(int k) const
{
    return m_mengeProTyp ? m_saetze.at(k).menge : m_anzahl;
}

bool RollenPlaner::naechsteSeite(QVector<RollenStreifen> &seite)
{
    seite = QVector<RollenStreifen>(m_n);
    int r = 0;
    while (r < m_n) {
        // m_offen, the copies the current record still owes, outlives the call, so a run goes on
        // over the page break. With 4 strips and counts 3, 0 and 2 for A, B and C the pages are A
        // A A C, then C and three empty strips, then false.
        if (m_offen <= 0) {
            // The next record with a count above 0; one without takes no strip.
            while (m_k < m_saetze.size() && anzahlVon(m_k) <= 0)
                ++m_k;
            if (m_k >= m_saetze.size())
                break;
            m_offen = anzahlVon(m_k);
        }
        seite[r++] = m_saetze.at(m_k).streifen;
        if (--m_offen == 0)
            ++m_k;
    }
    return r > 0;
}

bool RollenBestandstabelleOffen()
{
    const DbaseInstanz &i = dbase().inst1;
    return i.istOffen() && i.dateiname.compare(QLatin1String("tubestock.dbf"), Qt::CaseInsensitive) == 0;
}

RollenDatensatz RollenDatensatzAusTabelle()
{
    RollenDatensatz d;
    d.streifen.name = dbase_feldtext(1) + QLatin1Char('#') + dbase_feldtext(0);
    d.streifen.daten1 = dbase_feldtext(3);
    for (int f = 5; f <= 8; ++f)
        d.streifen.daten2 += dbase_feldtext(f) + QStringLiteral("%| ");
    // PufferNachInt reads what TextNachPuffer has just stored, so nothing that uses this buffer
    // may come between the two.
    TextNachPuffer(dbase_feldtext(21));
    d.menge = PufferNachInt();
    return d;
}

namespace {

void gedreht(Drucker &drucker, const QString &text, int x, int y, double mm)
{
    QPainter *p = drucker.canvas().painter();
    if (!p)
        return;
    p->setFont(QFont(QStringLiteral("Arial")));
    p->setPen(Qt::black);
    TextGedrehtAusgeben(text, *p, x, y, mm, 90.0);
}

void seiteZeichnen(Drucker &drucker, const QVector<RollenStreifen> &streifen, int n, bool barcode)
{
    DruckCanvas &c = drucker.canvas();
    const int pw = drucker.printableWidth();
    const int ph = drucker.printableHeight();
    const int h = ph / n;
    c.pen.stil = Qt::DashDotLine;
    DruckStiftstil(Qt::DashDotLine);
    c.setzePinselfarbe(Qt::white);
    for (int i = 1; i < n; ++i) {
        c.moveTo(1, i * h);
        c.lineTo(pw - 1, i * h);
    }
    c.pen.stil = Qt::SolidLine;
    DruckStiftstil(Qt::SolidLine);
    c.font.name = QStringLiteral("Arial");
    DruckSchriftart(QStringLiteral("Arial"));
    for (int i = 0; i < n; ++i) {
        const RollenStreifen s = i < streifen.size() ? streifen.at(i) : RollenStreifen{};
        const int y = static_cast<int>((i + 0.8) * h);
        for (int j = 0; j <= 5; ++j) {
            gedreht(drucker, s.name, j * 308 + 50, y, 3.0);
            gedreht(drucker, s.daten1, j * 308 + 119, y, 2.0);
            gedreht(drucker, s.daten2, j * 308 + 155, y, 2.0);
        }
        DruckSchriftgroesse(10);
        DruckSteuercode(QStringLiteral("13"));
        for (int j = 0; j <= 5; ++j) {
            // The print helpers get a tenth of the canvas coordinates: column 2 is 666 on the
            // canvas and 66 here.
            DruckPosition((j * 308 + 50) / 10, (i * h) / 10 + 2);
            DruckText(s.name);
        }
        for (int j = 0; j <= 5; ++j) {
            DruckPosition((j * 308 + 50) / 10, ((i + 1) * h) / 10 - 5);
            DruckText(s.name);
        }
        if (barcode) {
            DruckZeileAusgeben();
            // The turn flag is set before the bitmap is made. A name that gives no code 93 barcode
            // just leaves the strip without one.
            druckZustand().barcodeDrehen = 1;
            const QString datei = BarcodeBitmapDatei();
            if (BarcodeBitmapErzeugen(s.name, kBarcodeCode93))
                lbild(22, static_cast<int>((h / 10) * (i + 0.2)), 12, 0, datei);
        }
        DruckSteuercode(QStringLiteral("14"));
    }
    DruckZeileAusgeben();
}

} // namespace

bool RollenSeitenDrucken(Drucker &drucker, const QVector<QVector<RollenStreifen>> &seiten, int n, bool barcode)
{
    // No pages count as success, and the printer is left untouched.
    if (seiten.isEmpty())
        return true;
    DruckerEinstellungWaechter einstellung(drucker);
    drucker.orientation = Drucker::Ausrichtung::Hochformat;
    // Kept so that the helpers' target can be put back at the end, also when the document does not
    // open.
    Drucker *vorher = &druckerKomponente();
    druckerKomponenteSetzen(&drucker);
    DruckRaender(5, 5, 5, 5);
    bool ok = false;
    if (!drucker.printing() && drucker.beginDoc()) {
        DruckDokumentWaechter dokument(drucker);
        for (int s = 0; s < seiten.size(); ++s) {
            if (s > 0)
                drucker.newPage();
            DruckPosition(0, 0);
            seiteZeichnen(drucker, seiten.at(s), std::clamp(n, 1, 4), barcode);
        }
        ok = dokument.beenden();
    }
    druckerKomponenteSetzen(vorher);
    return ok;
}
