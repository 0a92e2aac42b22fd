#include "tester/special/TfrmValdrixStabi.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/special/fensterteile.h"
#include "tester/special/glimmpruefung.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QString T(int n)
{
    return Meldungstext(n);
}
} // namespace

TfrmValdrixStabi::TfrmValdrixStabi(QWidget *parent) : GlimmFenster(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixStabi::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixStabi"));
    setWindowTitle(QStringLiteral("Stabi/Glimmlampe"));
    kopf(QStringLiteral("Glimmstabi und Glimmlampen - Tester"),
         QStringLiteral("zwischen Stift 9 und 10 ist ein Vorwiderstand zu schalten. Stifte 9 und 10 der \n"
                        "Röhrenfassung dürfen nicht mit dem Valdrix verbunden sein (ext. Fassungsbox oder \n"
                        "eingebaute Fassungen unterbrechen)"),
         64);

    edtBetriebsspannung = vorgabeEdit("edtBetriebsspannung", QStringLiteral("Betriebsspannung: (max.Zündspannung)"),
                                      QStringLiteral("[V]"), 0, QStringLiteral("0,0"));
    edtStabilisierungsspannung = vorgabeEdit("edtStabilisierungsspannung", QStringLiteral("Stabilisierungsspannung: (Mittelwert)"),
                                             QStringLiteral("[V]"), 1, QStringLiteral("0,0"));
    edtSollstrom = vorgabeEdit("edtSollstrom", QStringLiteral("Sollstrom:"), QStringLiteral("[mA]"), 2, QStringLiteral("0,0"));
    edtMaxStrom = vorgabeEdit("edtMaxStrom", QStringLiteral("max. Strom:"), QStringLiteral("[mA]"), 3, QStringLiteral("0,0"));
    vorwiderstandZeilen(4, QStringLiteral("12"));

    auto *zuend = new QHBoxLayout;
    zuend->addWidget(BenanntesLabel(this, "labUzuend", "Zündspannung [V]:"));
    edtUzuend = new QLineEdit(QStringLiteral("0,0"), this);
    edtUzuend->setObjectName(QStringLiteral("edtUzuend"));
    for (QLineEdit *e : {edtBetriebsspannung, edtStabilisierungsspannung, edtSollstrom, edtMaxStrom, edtUzuend})
        FestkommaFeld(e, 1);
    zuend->addWidget(edtUzuend);
    ergebnisse->addLayout(zuend);
    ergebnisse->addWidget(grdMesswerte, 1);
    memMeldung = new QTextEdit(this);
    memMeldung->setObjectName(QStringLiteral("memMeldung"));
    memMeldung->setMaximumHeight(60);
    haupt->addWidget(memMeldung);

    fensterAbschliessen({edtBetriebsspannung, edtStabilisierungsspannung, edtSollstrom, edtMaxStrom}, [this] { VorgabenRechnen(); },
                        [this] { cboVorwiderstandChange(); }, [this] { btnMessenClick(); }, 760, 560, QStringLiteral("Stabi"));
}

void TfrmValdrixStabi::FormActivate()
{
    labStatusBar->clear();
    if (PruefUmgebung *h = hauptUmgebung()) {
        const StringGrid &d = h->roehrenDaten();
        FeldTextSetzen(edtBetriebsspannung, d.cell(1, 16));
        FeldTextSetzen(edtStabilisierungsspannung, d.cell(1, 23));
        FeldTextSetzen(edtSollstrom, d.cell(1, 27));
        FeldTextSetzen(edtMaxStrom, d.cell(1, 18));
    }
    stopp = false;
    g3MessgeraetStab();
    memMeldung->clear();
    if (PruefUmgebung *h = hauptUmgebung()) {
        const QString t = h->roehrenBemerkung();
        const int p = static_cast<int>(t.indexOf(QLatin1String("I:"))) + 1;
        if (p > 0 && p + 2 < t.size())
            memMeldung->setPlainText(t.mid(p + 1));
    }
}

void TfrmValdrixStabi::FormClose()
{
    stopp = true;
    WartenMs(200);
    MidiSenden(Protokoll::kAllesAus, 0);
    schaltung().anodeBehalten = 0;
    AbbruchSetzen(0);
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    g3MessgeraetZurueck();
}

void TfrmValdrixStabi::VorgabenRechnen()
{
    const Glimm::StabiVorgaben v =
        Glimm::StabiVorgabenRechnen(TextNachDouble(edtBetriebsspannung->text()), TextNachDouble(edtStabilisierungsspannung->text()),
                                    TextNachDouble(edtSollstrom->text()), TextNachDouble(edtMaxStrom->text()));
    ub = v.ub;
    ustab = v.ustab;
    isoll = v.isoll;
    imax = v.imax;
    vorwiderstandZeigen(v.rBerechnet, v.r, v.leistung);
}

void TfrmValdrixStabi::cboVorwiderstandChange()
{
    r = vorwiderstandText();
    // A resistor of 0 has no power to show (and nothing to divide by).
    leistungZeigen(Glimm::StabiLeistung(ub, ustab, r));
}

void TfrmValdrixStabi::btnMessenClick()
{
    const GeraeteEinstellungen &g = geraet();
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    // Mode 2 steps the 16-bit anode card by its resolution: without one no step is possible.
    const bool modus2 = g.karteVersionG3 >= 6.0;
    if (modus2 && anodenAufloesungFehlt())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    // Common start.
    MidiSenden(Protokoll::kAllesAus, 0);
    laufBeginnen();
    stoppMelden = true;
    schaltung().anodeBehalten = 0;
    AbbruchSetzen(0);
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    m_modus2 = modus2;

    lauf();

    // End, whichever way the run ended.
    h->messungIdZeigen();
    messungAbschliessen();
}

void TfrmValdrixStabi::lauf()
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &s = schaltung();
    RoehrenDaten &rd = roehre();
    PruefUmgebung *h = hauptUmgebung();
    PruefUmgebung &u = *h;
    const bool modus2 = m_modus2;
    const bool sechzehnBit = modus2 && Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    const auto anlegen = [&](double spannung) {
        rd.ua = spannung;
        h->anodeEinschalten();
    };
    const auto status = [&](const QString &t) { labStatusBar->setText(t); };
    const auto manuell = [&] {
        h->stil(MeldungStilArt::Normal);
        h->meldung(QStringLiteral("abort manual"));
    };
    const auto ustabJetzt = [&] { return modus2 ? v.ug3 : Runden1(v.ua - 0.001 * istab * r); };

    const auto vorbereiten = [&] {
        hauptfensterLeeren();
        h->stil(MeldungStilArt::Normal);
        h->meldung(modus2 ? QStringLiteral("Stabitest - mode 2") : QStringLiteral("Stabitest - mode 1"));
    };

    if (!modus2) {
        vorbereiten();
        // The resistor alone between the anode supply and ground.
        h->meldung(T(450));
        status(T(450));
        MidiSenden(Protokoll::kAllePinsAus, 0);
        if (warten(g.delayRelais))
            return;
        MidiSenden(Protokoll::pinRelais(9), 2);
        MidiSenden(Protokoll::kPinRelais10, 32);
        double spannung = 100.0;
        for (;;) {
            anlegen(spannung);
            if (warten(g.delayLang) || warten(g.delayMittel))
                return;
            if (v.ia > 0.0)
                r = Runden0(v.ua / (0.001 * v.ia));
            cboVorwiderstand->setEditText(ZahlAllgemein(r));
            if (r >= 3000.0 && spannung != 200.0)
                spannung = 200.0;
            else if (r >= 1000.0 && r < 3000.0 && spannung != 150.0)
                spannung = 150.0;
            else
                break;
        }
        anlegen(0.0);
        if (warten(g.delayMittel))
            return;
    } else {
        G3PositivSetzen(true);
        r = vorwiderstandText();
    }

    // Step size.
    const int n = Glimm::Schrittanzahl(edtMaxAnzahlMessungen->text());
    const double du0 = 0.001 * imax * r / n;
    const double du = Glimm::Schrittweite(du0, sechzehnBit ? g.bereichA.aufl : 1.2);
    status(T(451));
    if (modus2)
        vorbereiten();

    // Wiring.
    tabelleLeeren();
    edtUzuend->clear();
    if (verdrahtungBeginnen(438))
        return;
    pinsVerdrahten([](int schiene) { return schiene == 5 ? 4 : schiene == 0 ? 2 : 0; }, 439, 440, 441,
                   [](int schiene) { return schiene; });
    MidiSenden(Protokoll::kPinRelais10, 4);
    MidiSenden(Protokoll::pinRelais(9), 32);
    h->meldung(T(442));
    if (modus2 && warten(g.delayKurz))
        return;
    const double iz = 2.0 * v.ia + 0.08;
    h->meldung(T(443) + ZahlAllgemein(iz));

    // Ignition search.
    const double umax = (sechzehnBit ? g.bereichA.umaxHi : g.maxSAnodenspannung1) + g.aErhoehungVorhanden;
    zeile = 0;
    s.anodeBehalten = 0;
    double spannung = 0.8 * ustab;
    if (!modus2) {
        if (warten(g.delayMittel))
            return;
        anlegen(spannung);
        if (warten(g.delayMittel))
            return;
        s.anodeBehalten = 1;
    } else {
        anlegen(spannung);
        if (warten(g.delayKurz))
            return;
    }
    const double schritt = sechzehnBit ? g.bereichA.aufl : 1.2;
    const int schrittWarten = sechzehnBit ? g.delayKurz : 2 * g.delayMittel;
    bool gezuendet = false;
    bool erster = true;
    spannung = 1.1 * ustab;
    while (spannung < ub + 1.2 && spannung <= umax) {
        if (stopp) {
            manuell();
            return;
        }
        anlegen(spannung);
        if (erster && warten(g.delayMittel))
            return;
        erster = false;
        if (warten(schrittWarten))
            return;
        const double ia = v.testmodus ? 50.0 : v.ia;
        if (ia > iz) {
            FeldZahlSetzen(edtUzuend, v.sollUa);
            ++zeile;
            if (warten(2 * g.delayMittel))
                return;
            istab = v.ia;
            MesswerteInTabelle(ustabJetzt());
            gezuendet = true;
            spannung = 5000.0;
        }
        spannung += schritt;
    }
    spannung = v.sollUa;
    if (modus2)
        s.anodeBehalten = 1;
    if (!gezuendet) {
        status(T(452));
        h->stil(MeldungStilArt::Fehler);
        h->meldung(T(452));
        return;
    }
    h->meldung(T(444));
    u.memoAnhaengen(QStringLiteral("memFadentest"), T(445) + edtUzuend->text() + QStringLiteral(" V"));
    status(T(453));
    if (imax == 0.0)
        imax = 3.0 * isoll;

    // Up-ramp; the table holds 200 points.
    const int wartenAnzahl = modus2 ? 3 : 2;
    const auto rampenWarten = [&] {
        for (int i = 0; i < wartenAnzahl; ++i)
            if (warten(g.delayMittel))
                return true;
        return false;
    };
    while (istab < imax && zeile < Glimm::kMaxPunkte && istab > iz && spannung <= umax) {
        if (stopp) {
            manuell();
            return;
        }
        spannung += du;
        anlegen(spannung);
        if (rampenWarten())
            return;
        istab = v.ia;
        if (istab > iz) {
            ++zeile;
            MesswerteInTabelle(ustabJetzt());
            QCoreApplication::processEvents();
        }
    }

    // Down-ramp, at most down to 0 V.
    spannung = TextNachDouble(edtUzuend->text());
    anlegen(spannung);
    if (warten(g.delayLang) || warten(g.delayLang))
        return;
    while (istab > iz && zeile < Glimm::kMaxPunkte && spannung > 0.0) {
        if (stopp) {
            manuell();
            return;
        }
        if (modus2 && spannung - du < g.aErhoehungAb && spannung >= g.aErhoehungAb)
            s.anodeBehalten = 0;
        spannung = std::max(0.0, spannung - du);
        anlegen(spannung);
        for (int i = 0; i < wartenAnzahl; ++i) {
            WartenMs(g.delayMittel);
            if (stopp) {
                manuell();
                return;
            }
            if (Abbruchcode() == Abbruch::kVersorgung) {
                h->stil(MeldungStilArt::Fehler);
                h->meldung(QStringLiteral("abort: Current to high"));
                return;
            }
            if (abbruch())
                return;
        }
        istab = v.ia;
        if (istab > iz) {
            ++zeile;
            MesswerteInTabelle(ustabJetzt());
        }
    }

    // Evaluation.
    MidiSenden(Protokoll::kAllePinsAus, 0);
    StringGrid &t = *grdMesswerte;
    Glimm::TabelleSortieren(t, Glimm::kSpalteUBetrieb);
    if (modus2)
        Glimm::TabelleBereinigen(t);
    const int beste = Glimm::BesterPunkt(t, isoll);
    grdMesswerte->setCellColor(Glimm::kSpalteIstab, beste, Qt::green);
    StringGrid &e = h->emission();
    const StringGrid &d = h->roehrenDaten();
    const auto wertText = [&](int spalte) {
        return modus2 ? ZahlAllgemein(Runden2(TextNachDouble(t.cell(spalte, beste)))) : t.cell(spalte, beste);
    };
    e.setCell(1, 1, d.cell(1, 1));
    e.setCell(1, 2, d.cell(1, 27));
    e.setCell(1, 3, wertText(Glimm::kSpalteIstab));
    e.setCell(1, 5, d.cell(1, 23));
    e.setCell(1, 6, wertText(Glimm::kSpalteUstab));
    e.setCell(1, 8, d.cell(1, 16));
    e.setCell(1, 9, modus2 ? ZahlAllgemein(Runden2(TextNachDouble(edtUzuend->text()))) : edtUzuend->text());
    if (d.cell(1, 18) != QLatin1String("0,0"))
        e.setCell(1, 11, d.cell(1, 18));
    if (modus2)
        e.setCell(1, 13, cboVorwiderstand->currentText());

    h->kennliniendatenLoeschen();
    if (modus2)
        zeile = Glimm::LetzteZeile(t, Glimm::kSpalteUstab);
    Glimm::KurveUebertragen(t, zeile, modus2 ? Glimm::Uebertragung::StabiModus2 : Glimm::Uebertragung::StabiModus1);
    kurveZeichnen(TextNachDouble(t.cell(Glimm::kSpalteUstab, zeile)), false);
    u.seiteZeigen(QStringLiteral("tabEmission"));
    status(T(454));
}

void TfrmValdrixStabi::MessdatenUebernehmen()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    FeldTextSetzen(edtUzuend, h->emission().cell(1, 9));
    tabelleLeeren();
    Kurvensatz &ks = kurvensatz();
    double groesste = 0.0;
    for (int k = 0; k < Kurven::kPunkte; ++k) {
        const double ia = ks.iaWert(Kurven::kA, 1, 1, k);
        if (ia == Kurven::kLeer)
            continue;
        const double ustabK = ks.uWert(Kurven::kA, 1, 1, k);
        grdMesswerte->setCell(Glimm::kSpalteIstab, k + 1, ZahlAllgemein(ia));
        grdMesswerte->setCell(Glimm::kSpalteUstab, k + 1, ZahlAllgemein(ustabK));
        grdMesswerte->setCell(Glimm::kSpalteUBetrieb, k + 1, ZahlAllgemein(ks.uWert(Kurven::kA, 1, 2, k)));
        groesste = std::max(groesste, ustabK);
    }
    kurveZeichnen(groesste, true);
}
