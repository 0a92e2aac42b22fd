/*
 * Steps an anode supply voltage through a glow stabiliser or a Z diode behind a series resistor,
 * records voltage and current at each step, and turns the points into entries of the emission grid
 * and a curve. Both messen() methods check the cards, begin the guard, call lauf() and close with
 * abschliessen(), so lauf() may return from any point. Inside lauf() a voltage goes out through
 * anodeAnlegen(), warten() lets it settle and reports a stop or abort, and punkt() stores the
 * reading. The steps pass istab, zeile, r and stopp on through members, so they depend on the
 * order of calls.
 */
#include "tester/special/glimmlauf.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/core/messmodell.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/special/glimmpruefung.h"
#include "tester/special/spezialhilfen.h"

#include <QCoreApplication>

#include <algorithm>

GlimmLauf::GlimmLauf(const char *verfahren, StringGrid &messwerte, QObject *parent)
    : QObject(parent), m_messwerte(messwerte), m_verfahren(verfahren)
{
}

GlimmLauf::~GlimmLauf() = default;

// Does no switching of its own: lauf() sees the flag after its next wait or at the top of a loop
// and returns, and abschliessen() then switches off.
void GlimmLauf::stoppen()
{
    stopp = true;
    m_wache.beenden(Laufwache::Grund::Stopp);
}

void GlimmLauf::tabelleLeeren()
{
    for (int z = 1; z < m_messwerte.rowCount(); ++z)
        for (int c = 0; c < 3; ++c)
            m_messwerte.setCell(c, z, QString());
    emit farbenLoeschen();
}

// Writes into row zeile with the member istab, so the caller must set istab and raise zeile first.
// With zeile still 0 the header row would be overwritten.
void GlimmLauf::punkt(double ustab)
{
    const VerbindungsZustand &v = verbindung();
    m_messwerte.setCell(Glimm::kSpalteUBetrieb, zeile, ZahlAllgemein(v.ua));
    m_messwerte.setCell(Glimm::kSpalteIstab, zeile, ZahlAllgemein(istab));
    m_messwerte.setCell(Glimm::kSpalteUstab, zeile, ZahlAllgemein(ustab));
}

void GlimmLauf::beginnen()
{
    stopp = false;
    emit laeuftGeaendert(true);
    // Cleared before the guard begins, so a code left by an earlier run does not carry into this
    // one.
    AbbruchSetzen(0);
    m_wache.beginnen(m_verfahren);
}

void GlimmLauf::beenden()
{
    m_wache.beenden(Laufwache::Grund::Fertig);
    stopp = false;
    emit laeuftGeaendert(false);
    if (m_wache.durchFehler())
        emit status(m_wache.grundText());
}

bool GlimmLauf::abbruch()
{
    return m_wache.pruefen(HauptUmgebung());
}

bool GlimmLauf::warten(int ms)
{
    WartenMs(ms);
    // A stop during the wait ends the run before it switches anything more.
    if (stopp) {
        // The stop flag is tested ahead of the shared rule, so a manual stop gets its own log
        // line. StabiLauf turns this on, ZDiodeLauf does not.
        if (stoppMelden)
            if (MeldungsLog *log = meldungsLog()) {
                log->MeldungStilNormal();
                log->Meldung(QStringLiteral("abort manual"));
            }
        return true;
    }
    return abbruch();
}

bool GlimmLauf::anodenAufloesungFehlt()
{
    const GeraeteEinstellungen &g = geraet();
    // Concerns only cards that step by bereichA.aufl; the others step by a fixed 1.2 V and pass.
    // The negated comparison also catches a resolution that is not a number.
    if (!(Versorgungskarte::IstZwoelfBit(g.karteVersionA) && !(g.bereichA.aufl > 0.0)))
        return false;
    const QString t = QStringLiteral("Auflösung der Anodenkarte fehlt (Bereichseinstellungen) - Messung nicht möglich");
    if (MeldungsLog *log = meldungsLog()) {
        log->MeldungStilFehler();
        log->Meldung(t);
    }
    emit status(t);
    return true;
}

bool GlimmLauf::verdrahtungBeginnen(int meldung)
{
    AbbruchSetzen(0);
    if (MeldungsLog *log = meldungsLog())
        log->Meldung(Meldungstext(meldung));
    MidiSenden(Protokoll::kAllePinsAus, 0);
    return warten(geraet().delayLang);
}

void GlimmLauf::pinsVerdrahten(const std::function<int(int)> &wert, int tPin, int tSchiene, int tGelegt,
                               const std::function<int(int)> &schienenZahl)
{
    SchaltUmgebung *h = schaltUmgebung();
    if (!h)
        return;
    const RoehrenDaten &r = roehre();
    // A pin that is not in the list gets no command here and stays off only because
    // verdrahtungBeginnen() switched all pins off before.
    for (const Glimm::PinSchiene &p :
         Glimm::PinsNachSchienen(messmodell().roehrenDaten(), r.aktuellesSystem, messmodell().tabelle(Messmodell::PinSchiene),
                                 messmodell().tabelle(Messmodell::NameSchiene), r.systemartZeile, wert)) {
        MidiSenden(p.pin, p.wert);
        h->Meldung(Meldungstext(tPin) + QString::number(p.pin) + QStringLiteral("(") + p.name + Meldungstext(tSchiene)
                   + QString::number(schienenZahl(p.schiene)) + QStringLiteral("(") + p.schienenName
                   + Meldungstext(tGelegt));
    }
}

void GlimmLauf::hauptfensterLeeren()
{
    PruefUmgebung *hu = HauptUmgebung();
    if (!hu)
        return;
    PruefUmgebung &u = *hu;
    u.seiteZeigen(QStringLiteral("tabMeldungen"));
    u.kennliniendatenLoeschen();
    // The log is emptied here, so a line meant to stay visible during the run must be written
    // after this call.
    u.logLeeren();
    for (const char *memo : {"memFadentest", "memKurzschlusstest", "memVakum"})
        messmodell().memoSetzen(QString::fromLatin1(memo), {});
    u.emissionLoeschen();
    messmodell().memoSetzen(QStringLiteral("memDruckbemerkungen"), {});
}

void GlimmLauf::anodeAnlegen(double spannung)
{
    // The voltage reaches the switching action through the shared tube data, so it has to be
    // stored before the call. Without a switching environment only the stored value changes.
    roehre().ua = spannung;
    if (SchaltUmgebung *su = schaltUmgebung())
        AnodenspannungEinschalten(*su);
}

// Must run after every lauf(), finished or broken off, because lauf() leaves the anode voltage,
// the G3 setting and the wiring as they were at its return.
void GlimmLauf::abschliessen()
{
    const VerbindungsZustand &v = verbindung();
    pruefung().messdatenVorhanden = 1;
    G3PositivSetzen(false);
    beenden();
    schaltung().anodeBehalten = 0;
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    MidiSenden(Protokoll::kAllesAus, 0);
    // A plain wait instead of warten(): the run is already over, and the relays need their time
    // even after a stop or an abort.
    WartenMs(geraet().delayRelais);
}

// ---- Glow stabiliser --------------------------------------------------------------------------

void StabiLauf::messen(const Vorgaben &vorgaben)
{
    m_v = vorgaben;
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    // Mode 2 steps the 16-bit anode card by its resolution: without one no step is possible.
    const bool modus2 = g.karteVersionG3 >= 6.0;
    if (modus2 && anodenAufloesungFehlt())
        return;
    // Lives until messen() returns, so the section covers the closing switch-off as well as the
    // run.
    Laufwache::Abschnitt abschnitt(wache());
    // Common start.
    MidiSenden(Protokoll::kAllesAus, 0);
    beginnen();
    stoppMelden = true;
    schaltung().anodeBehalten = 0;
    AbbruchSetzen(0);
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    m_modus2 = modus2;

    lauf();

    // End, whichever way the run ended.
    h->messungIdZeigen();
    abschliessen();
}

void StabiLauf::lauf()
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &s = schaltung();
    PruefUmgebung *h = hauptUmgebung();
    PruefUmgebung &u = *h;
    const bool modus2 = m_modus2;
    const bool sechzehnBit = modus2 && Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    const double ustab = m_v.ustab, ub = m_v.ub, isoll = m_v.isoll;
    // A reference into m_v, so the default set after ignition is also what vorgaben() returns.
    double &imax = m_v.imax;
    const auto manuell = [&] {
        h->stil(MeldungStilArt::Normal);
        h->meldung(QStringLiteral("abort manual"));
    };
    // Mode 2 reads the voltage across the tube directly. Mode 1 subtracts the resistor's drop from
    // the anode voltage: 250 V at 20 mA through 4700 Ohm gives 250 - 94 = 156 V. It uses istab,
    // which must hold the current reading before the call.
    const auto ustabJetzt = [&] { return modus2 ? v.ug3 : Runden1(v.ua - 0.001 * istab * r); };
    // The ignition voltage with the one decimal the window's field shows.
    const auto uzuendSetzen = [&](const QString &text) {
        m_uzuend = text;
        emit zuendspannung(text);
    };

    const auto vorbereiten = [&] {
        hauptfensterLeeren();
        h->stil(MeldungStilArt::Normal);
        h->meldung(modus2 ? QStringLiteral("Stabitest - mode 2") : QStringLiteral("Stabitest - mode 1"));
    };

    if (!modus2) {
        vorbereiten();
        // The resistor alone between the anode supply and ground.
        h->meldung(Meldungstext(450));
        emit status(Meldungstext(450));
        MidiSenden(Protokoll::kAllePinsAus, 0);
        if (warten(g.delayRelais))
            return;
        MidiSenden(Protokoll::pinRelais(9), 2);
        MidiSenden(Protokoll::kPinRelais10, 32);
        // The resistor is measured at 100 V first and again at a higher voltage when it is large
        // enough: 150 V from 1000 Ohm, 200 V from 3000 Ohm. A reading of 5 mA at 100 V gives 20000
        // Ohm, so the second pass runs at 200 V, and the loop ends there if the value stays at or
        // above 3000.
        double spannung = 100.0;
        for (;;) {
            anodeAnlegen(spannung);
            if (warten(g.delayLang) || warten(g.delayMittel))
                return;
            // Without current there is nothing to divide by, and r keeps the value it had.
            if (v.ia > 0.0)
                r = Runden0(v.ua / (0.001 * v.ia));
            emit vorwiderstandGemessen(r);
            if (r >= 3000.0 && spannung != 200.0)
                spannung = 200.0;
            else if (r >= 1000.0 && r < 3000.0 && spannung != 150.0)
                spannung = 150.0;
            else
                break;
        }
        // The voltage is taken off and given time to fall before the wiring changes from the
        // resistor alone to the tube.
        anodeAnlegen(0.0);
        if (warten(g.delayMittel))
            return;
    } else {
        // Stays set for the whole run; abschliessen() takes it back.
        G3PositivSetzen(true);
        r = m_v.vorwiderstand;
    }

    // Step size.
    const int n = Glimm::Schrittanzahl(m_v.anzahl);
    // The resistor's drop at maximum current, divided into n steps. With 30 mA, 4700 Ohm and 20
    // steps that is 141 V / 20 = 7.05 V, which Schrittweite() raises to 7.2 V on a 1.2 V grid.
    const double du0 = 0.001 * imax * r / n;
    const double du = Glimm::Schrittweite(du0, sechzehnBit ? g.bereichA.aufl : 1.2);
    emit status(Meldungstext(451));
    if (modus2)
        vorbereiten();

    // Wiring.
    tabelleLeeren();
    uzuendSetzen(QString());
    if (verdrahtungBeginnen(438))
        return;
    // Rail 5 gets relay value 4, rail 0 gets 2, and pins on other rails are sent 0. The log shows
    // the rail number unchanged.
    pinsVerdrahten([](int schiene) { return schiene == 5 ? 4 : schiene == 0 ? 2 : 0; }, 439, 440, 441,
                   [](int schiene) { return schiene; });
    MidiSenden(Protokoll::kPinRelais10, 4);
    MidiSenden(Protokoll::pinRelais(9), 32);
    h->meldung(Meldungstext(442));
    if (modus2 && warten(g.delayKurz))
        return;
    // The current threshold that tells a burning tube from an idle one, taken from the reading
    // before the test voltage is applied. An idle current of 0.05 mA gives 0.18 mA. The ramps use
    // the same value to notice that the tube has gone out.
    const double iz = 2.0 * v.ia + 0.08;
    h->meldung(Meldungstext(443) + ZahlAllgemein(iz));

    // Ignition search.
    const double umax = (sechzehnBit ? g.bereichA.umaxHi : g.maxSAnodenspannung1) + g.aErhoehungVorhanden;
    zeile = 0;
    s.anodeBehalten = 0;
    double spannung = 0.8 * ustab;
    if (!modus2) {
        if (warten(g.delayMittel))
            return;
        anodeAnlegen(spannung);
        if (warten(g.delayMittel))
            return;
        s.anodeBehalten = 1;
    } else {
        anodeAnlegen(spannung);
        if (warten(g.delayKurz))
            return;
    }
    const double schritt = sechzehnBit ? g.bereichA.aufl : 1.2;
    const int schrittWarten = sechzehnBit ? g.delayKurz : 2 * g.delayMittel;
    bool gezuendet = false;
    bool erster = true;
    // The search begins just above the stabilising voltage; with 150 V that is 165 V, after a
    // first stage at 120 V.
    spannung = 1.1 * ustab;
    while (spannung < ub + 1.2 && spannung <= umax) {
        if (stopp) {
            manuell();
            return;
        }
        anodeAnlegen(spannung);
        // Only the first step gets this extra wait, since it jumps from 0.8 to 1.1 times ustab
        // while the later ones are small.
        if (erster && warten(g.delayMittel))
            return;
        erster = false;
        if (warten(schrittWarten))
            return;
        // In test mode a current of 50 mA is assumed, which counts as ignition unless iz is that
        // high.
        const double ia = v.testmodus ? 50.0 : v.ia;
        if (ia > iz) {
            // Taken from the setpoint now, because the next anodeAnlegen() would change it. The
            // text is also the start of the down-ramp.
            uzuendSetzen(FestkommaText(v.sollUa, 15, 1));
            ++zeile;
            if (warten(2 * g.delayMittel))
                return;
            istab = v.ia;
            punkt(ustabJetzt());
            gezuendet = true;
            // Pushes the voltage past the limits so that the loop ends; the real value is fetched
            // from the setpoint below.
            spannung = 5000.0;
        }
        spannung += schritt;
    }
    // Replaces the end marker, so the up-ramp continues from the voltage at which the tube
    // ignited.
    spannung = v.sollUa;
    if (modus2)
        s.anodeBehalten = 1;
    if (!gezuendet) {
        emit status(Meldungstext(452));
        h->stil(MeldungStilArt::Fehler);
        h->meldung(Meldungstext(452));
        return;
    }
    h->meldung(Meldungstext(444));
    messmodell().memoAnhaengen(QStringLiteral("memFadentest"), Meldungstext(445) + m_uzuend + QStringLiteral(" V"));
    emit status(Meldungstext(453));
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
    // Ends at the maximum current, at a full table, at the voltage limit or when the tube goes
    // out. A reading at or below iz is not stored.
    while (istab < imax && zeile < Glimm::kMaxPunkte && istab > iz && spannung <= umax) {
        if (stopp) {
            manuell();
            return;
        }
        spannung += du;
        anodeAnlegen(spannung);
        if (rampenWarten())
            return;
        istab = v.ia;
        if (istab > iz) {
            ++zeile;
            punkt(ustabJetzt());
            QCoreApplication::processEvents();
        }
    }

    // Down-ramp, at most down to 0 V.
    spannung = TextNachDouble(m_uzuend);
    // Back to the ignition voltage, whose point is already row 1, so that the steps below it can
    // be recorded. The two long waits let the supply come down.
    anodeAnlegen(spannung);
    if (warten(g.delayLang) || warten(g.delayLang))
        return;
    // istab is still the last up-ramp reading at the first test, so a tube that went out there
    // skips this ramp, as does a full table.
    while (istab > iz && zeile < Glimm::kMaxPunkte && spannung > 0.0) {
        if (stopp) {
            manuell();
            return;
        }
        // True only for the step that crosses aErhoehungAb downwards: with a limit of 300 V and
        // steps of 7.2 V, the step from 303 to 295.8 V. The flag must be cleared before that
        // voltage is applied.
        if (modus2 && spannung - du < g.aErhoehungAb && spannung >= g.aErhoehungAb)
            s.anodeBehalten = 0;
        spannung = std::max(0.0, spannung - du);
        anodeAnlegen(spannung);
        for (int i = 0; i < wartenAnzahl; ++i) {
            // Not warten(), because a supply abort is to be logged with its own text before the
            // shared rule ends the run.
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
            punkt(ustabJetzt());
        }
    }

    // Evaluation.
    MidiSenden(Protokoll::kAllePinsAus, 0);
    StringGrid &t = m_messwerte;
    // The table holds the up-ramp followed by the down-ramp, so the rows are not in voltage order
    // until sorted.
    Glimm::TabelleSortieren(t, Glimm::kSpalteUBetrieb);
    if (modus2)
        Glimm::TabelleBereinigen(t);
    // The row number holds only for the present order, so sorting and pruning must be finished
    // before it is looked up and emitted.
    const int beste = Glimm::BesterPunkt(t, isoll);
    emit besterPunkt(beste);
    StringGrid &e = messmodell().emission();
    const StringGrid &d = messmodell().roehrenDaten();
    const auto wertText = [&](int spalte) {
        return modus2 ? ZahlAllgemein(Runden2(TextNachDouble(t.cell(spalte, beste)))) : t.cell(spalte, beste);
    };
    e.setCell(1, 1, d.cell(1, 1));
    e.setCell(1, 2, d.cell(1, 27));
    e.setCell(1, 3, wertText(Glimm::kSpalteIstab));
    e.setCell(1, 5, d.cell(1, 23));
    e.setCell(1, 6, wertText(Glimm::kSpalteUstab));
    e.setCell(1, 8, d.cell(1, 16));
    e.setCell(1, 9, modus2 ? ZahlAllgemein(Runden2(TextNachDouble(m_uzuend))) : m_uzuend);
    if (d.cell(1, 18) != QLatin1String("0,0"))
        e.setCell(1, 11, d.cell(1, 18));
    if (modus2)
        e.setCell(1, 13, m_v.vorwiderstandText);

    // Must precede the transfer, which in mode 1 leaves points without current untouched and would
    // otherwise keep old values.
    h->kennliniendatenLoeschen();
    // Pruning has removed rows, so the counter of measured points no longer fits. With 60 points
    // and 12 dropped, the curve must be taken from 48 rows.
    if (modus2)
        zeile = Glimm::LetzteZeile(t, Glimm::kSpalteUstab);
    Glimm::KurveUebertragen(t, zeile, modus2 ? Glimm::Uebertragung::StabiModus2 : Glimm::Uebertragung::StabiModus1);
    emit kurveZeichnen(TextNachDouble(t.cell(Glimm::kSpalteUstab, zeile)), false);
    u.seiteZeigen(QStringLiteral("tabEmission"));
    emit status(Meldungstext(454));
}

// ---- Z diode ------------------------------------------------------------------------------------

void ZDiodeLauf::messen(const Vorgaben &vorgaben)
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    // Ustab is read from the G3 card here, with no calculated substitute as in the stabiliser's
    // mode 1. Nothing has been switched yet, so returning needs no abschliessen().
    if (g.karteVersionG3 < 6.0) {
        Prompt::zeigen(Meldungstext(562));
        return;
    }
    if (anodenAufloesungFehlt())
        return;
    m_v = vorgaben;
    Laufwache::Abschnitt abschnitt(wache());
    G3PositivSetzen(true);
    beginnen();
    schaltung().anodeBehalten = 1;
    AbbruchSetzen(0);

    lauf();

    abschliessen();
}

void ZDiodeLauf::lauf()
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    PruefUmgebung *h = hauptUmgebung();
    PruefUmgebung &u = *h;
    const bool sechzehnBit = Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    const double imaxZ = m_v.imaxZ;

    const int n = Glimm::Schrittanzahl(m_v.anzahl);
    r = m_v.vorwiderstand;
    // The voltage the resistor takes at maximum current. With 20 mA and 4700 Ohm it is 94 V, so a
    // 12 V diode is swept from 12 to 106 V.
    const double bereich = 0.001 * imaxZ * r;
    const double du = Glimm::Schrittweite(bereich / n, sechzehnBit ? g.bereichA.aufl : 1.2);
    const int schrittWarten = sechzehnBit ? g.delayKurz : g.delayLang;

    hauptfensterLeeren();
    tabelleLeeren();
    if (verdrahtungBeginnen(563))
        return;
    // Rail 2 gets relay value 16 and appears in the log as 4, rail 0 gets 2, and pins on other
    // rails are sent 0.
    pinsVerdrahten([](int schiene) { return schiene == 2 ? 16 : schiene == 0 ? 2 : 0; }, 564, 565, 566,
                   [](int schiene) { return schiene == 2 ? 4 : schiene; });
    MidiSenden(Protokoll::pinRelais(9), 20);
    h->meldung(Meldungstext(567));
    MidiSenden(Protokoll::kPinRelais10, 32);
    const double iz = 2.0 * v.ia + 0.08;
    h->meldung(Meldungstext(568) + ZahlAllgemein(iz));

    zeile = 0;
    schaltung().anodeBehalten = 0;
    const double uzEdit = TextNachDouble(m_v.ustab);
    double spannung = uzEdit;
    schaltung().anodeBehalten = 1;
    emit status(QStringLiteral("Testreihe aufnehmen"));

    // The member still holds the last point of the previous run, which could end the loop before
    // its first step.
    istab = 0.0;
    while (istab < imaxZ && zeile < Glimm::kMaxPunkte && spannung <= uzEdit + bereich) {
        if (stopp)
            return;
        anodeAnlegen(spannung);
        if (warten(schrittWarten))
            return;
        istab = v.ia;
        // Readings at or below the idle threshold are left out, but the sweep goes on, as the
        // diode may not conduct yet.
        if (istab > iz) {
            ++zeile;
            punkt(v.ug3);
            QCoreApplication::processEvents();
        }
        spannung += du;
    }

    if (warten(g.delayMittel))
        return;
    MidiSenden(Protokoll::kAllePinsAus, 0);
    StringGrid &t = m_messwerte;
    Glimm::TabelleSortieren(t, Glimm::kSpalteUBetrieb);
    const int beste = Glimm::BesterPunkt(t, m_v.imittel);
    emit besterPunkt(beste);
    StringGrid &e = messmodell().emission();
    const StringGrid &d = messmodell().roehrenDaten();
    e.setCell(1, 1, d.cell(1, 1));
    e.setCell(1, 2, d.cell(1, 27));
    e.setCell(1, 3, t.cell(Glimm::kSpalteIstab, beste));
    e.setCell(1, 5, d.cell(1, 23));
    e.setCell(1, 6, t.cell(Glimm::kSpalteUstab, beste));
    if (d.cell(1, 18) != QLatin1String("0,0"))
        e.setCell(1, 11, d.cell(1, 18));

    h->kennliniendatenLoeschen();
    // No rows were pruned, so zeile is still the number of filled rows.
    Glimm::KurveUebertragen(t, zeile, Glimm::Uebertragung::ZDiode);
    emit kurveZeichnen(TextNachDouble(t.cell(Glimm::kSpalteUstab, zeile)), false);
    u.seiteZeigen(QStringLiteral("tabEmission"));
    emit status(QStringLiteral("fertig"));
}
