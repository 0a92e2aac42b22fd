#include "tester/special/TfrmValdrixZDiode.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/special/fensterteile.h"
#include "tester/special/glimmpruefung.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValdrixZDiode::TfrmValdrixZDiode(QWidget *parent) : GlimmFenster(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixZDiode::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixZDiode"));
    setWindowTitle(QStringLiteral("Z-Diode-Test"));
    kopf(QStringLiteral("Zenerdioden - Tester"),
         QStringLiteral("zwischen Stift 9 und 10 ist ein Vorwiderstand zu schalten. Die Zenerdiode ist an Stift 1 \n"
                        "und 2 anzuschließen (siehe Sockelanschlussbild).\n\n"
                        "Für diese Messung benötigen Sie eine G3-Karte ab Version 6"),
         80);

    edtZ_Pmax = vorgabeEdit("edtZ_Pmax", QStringLiteral("Pmax"), QStringLiteral("[W]"), 0, QStringLiteral("0,0"));
    edtZ_Ustab = vorgabeEdit("edtZ_Ustab", QStringLiteral("Ustab"), QStringLiteral("[V]"), 1, QStringLiteral("0,0"));
    edtZ_Imax = vorgabeEdit("edtZ_Imax", QStringLiteral("Imax"), QStringLiteral("[mA]"), 2, QStringLiteral("0,0"));
    edtZ_Imin = vorgabeEdit("edtZ_Imin", QStringLiteral("Imin ( = Imax : 10)"), QStringLiteral("[mA]"), 3, QStringLiteral("0,0"));
    edtZ_Imittel = vorgabeEdit("edtZ_Imittel", QStringLiteral("Imittel"), QStringLiteral("[mA]"), 4, QStringLiteral("0,0"));
    for (QLineEdit *e : {edtZ_Pmax, edtZ_Ustab, edtZ_Imax, edtZ_Imin, edtZ_Imittel})
        FestkommaFeld(e, 1);
    vorwiderstandZeilen(5, QStringLiteral("10"));
    ergebnisse->addWidget(grdMesswerte, 1);

    fensterAbschliessen({edtZ_Pmax, edtZ_Ustab, edtZ_Imax, edtZ_Imin, edtZ_Imittel}, [this] { VorgabenRechnen(); },
                        [this] { cboVorwiderstandChange(); }, [this] { btnMessenClick(); }, 720, 560, QStringLiteral("ZDiode"));
}

void TfrmValdrixZDiode::FormActivate()
{
    labStatusBar->clear();
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    const StringGrid &d = h->roehrenDaten();
    FeldTextSetzen(edtZ_Pmax, d.cell(1, 19));
    FeldTextSetzen(edtZ_Ustab, d.cell(1, 23));
    // A preset that is no number stops the activation with the conversion error; the run
    // cannot start on it.
    for (QLineEdit *e : {edtZ_Pmax, edtZ_Ustab}) {
        double w = 0.0;
        if (!EingabeNachDouble(e->text(), w)) {
            btnMessen->setEnabled(false);
            Prompt::zeigen(QStringLiteral("'") + e->text() + QStringLiteral("' ist kein gültiger Gleitkommawert"));
            return;
        }
        (e == edtZ_Pmax ? pmax : uz) = w;
    }
    btnMessen->setEnabled(true);
    // A nominal voltage of 0 gives no currents (and no division by it): a run ends at once.
    imaxZ = uz != 0.0 ? pmax / uz * 1000.0 : 0.0;
    FeldZahlSetzen(edtZ_Imax, imaxZ);
    imin = imaxZ * 0.1;
    FeldZahlSetzen(edtZ_Imin, imin);
    stopp = false;
    g3MessgeraetStab();
}

void TfrmValdrixZDiode::FormClose()
{
    stopp = true;
    g3MessgeraetZurueck();
    G3PositivSetzen(false);
}

void TfrmValdrixZDiode::VorgabenRechnen()
{
    uz = TextNachDouble(edtZ_Ustab->text());
    imin = TextNachDouble(edtZ_Imin->text());
    imaxZ = TextNachDouble(edtZ_Imax->text());
    const Glimm::ZDiodeVorgaben v = Glimm::ZDiodeVorgabenRechnen(uz, imin, imaxZ, rBerechnet);
    imittel = v.imittel;
    edtZ_Imittel->blockSignals(true);
    FeldZahlSetzen(edtZ_Imittel, imittel);
    edtZ_Imittel->blockSignals(false);
    vorwiderstandZeigen(v.rBerechnet, v.r, v.leistung);
}

void TfrmValdrixZDiode::cboVorwiderstandChange()
{
    r = vorwiderstandText();
    leistungZeigen(Glimm::ZDiodeLeistung(imaxZ, r));
}

void TfrmValdrixZDiode::btnMessenClick()
{
    const GeraeteEinstellungen &g = geraet();
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    if (g.karteVersionG3 < 6.0) {
        Prompt::zeigen(Meldungstext(562));
        return;
    }
    if (anodenAufloesungFehlt())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    G3PositivSetzen(true);
    laufBeginnen();
    schaltung().anodeBehalten = 1;
    AbbruchSetzen(0);

    lauf();

    messungAbschliessen();
}

void TfrmValdrixZDiode::lauf()
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    RoehrenDaten &rd = roehre();
    PruefUmgebung *h = hauptUmgebung();
    PruefUmgebung &u = *h;
    const bool sechzehnBit = Versorgungskarte::IstZwoelfBit(g.karteVersionA);

    const int n = Glimm::Schrittanzahl(edtMaxAnzahlMessungen->text());
    r = vorwiderstandText();
    const double bereich = 0.001 * imaxZ * r;
    const double du = Glimm::Schrittweite(bereich / n, sechzehnBit ? g.bereichA.aufl : 1.2);
    const int schrittWarten = sechzehnBit ? g.delayKurz : g.delayLang;

    hauptfensterLeeren();
    tabelleLeeren();
    if (verdrahtungBeginnen(563))
        return;
    pinsVerdrahten([](int schiene) { return schiene == 2 ? 16 : schiene == 0 ? 2 : 0; }, 564, 565, 566,
                   [](int schiene) { return schiene == 2 ? 4 : schiene; });
    MidiSenden(Protokoll::pinRelais(9), 20);
    h->meldung(Meldungstext(567));
    MidiSenden(Protokoll::kPinRelais10, 32);
    const double iz = 2.0 * v.ia + 0.08;
    h->meldung(Meldungstext(568) + ZahlAllgemein(iz));

    zeile = 0;
    schaltung().anodeBehalten = 0;
    const double uzEdit = TextNachDouble(edtZ_Ustab->text());
    double spannung = uzEdit;
    schaltung().anodeBehalten = 1;
    labStatusBar->setText(QStringLiteral("Testreihe aufnehmen"));

    istab = 0.0;
    while (istab < imaxZ && zeile < Glimm::kMaxPunkte && spannung <= uzEdit + bereich) {
        if (stopp)
            return;
        rd.ua = spannung;
        h->anodeEinschalten();
        if (warten(schrittWarten))
            return;
        istab = v.ia;
        if (istab > iz) {
            ++zeile;
            MesswerteInTabelle(v.ug3);
            QCoreApplication::processEvents();
        }
        spannung += du;
    }

    if (warten(g.delayMittel))
        return;
    MidiSenden(Protokoll::kAllePinsAus, 0);
    StringGrid &t = *grdMesswerte;
    Glimm::TabelleSortieren(t, Glimm::kSpalteUBetrieb);
    const int beste = Glimm::BesterPunkt(t, imittel);
    grdMesswerte->setCellColor(Glimm::kSpalteIstab, beste, Qt::green);
    StringGrid &e = h->emission();
    const StringGrid &d = h->roehrenDaten();
    e.setCell(1, 1, d.cell(1, 1));
    e.setCell(1, 2, d.cell(1, 27));
    e.setCell(1, 3, t.cell(Glimm::kSpalteIstab, beste));
    e.setCell(1, 5, d.cell(1, 23));
    e.setCell(1, 6, t.cell(Glimm::kSpalteUstab, beste));
    if (d.cell(1, 18) != QLatin1String("0,0"))
        e.setCell(1, 11, d.cell(1, 18));

    h->kennliniendatenLoeschen();
    Glimm::KurveUebertragen(t, zeile, Glimm::Uebertragung::ZDiode);
    kurveZeichnen(TextNachDouble(t.cell(Glimm::kSpalteUstab, zeile)), false);
    u.seiteZeigen(QStringLiteral("tabEmission"));
    labStatusBar->setText(QStringLiteral("fertig"));
}
