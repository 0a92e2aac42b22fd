/*
 * Runs the time course as a chain of switching stages followed by two timers. starten energises
 * the tube step by step and checks after the stages whether the run must end; then one timer
 * records the anode current while the other supervises. Failed stages, the end of the measuring
 * time and aborts all lead to stoppen, which writes back the typical value, resets the shared
 * switching and supervision state and frees the controls. m_laeuft decides there whether the
 * regulated switch-off is still due, so paths that have already switched everything off clear it
 * first.
 */
#include "tester/special/zeitverlauflauf.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/stringgrid.h"
#include "tester/core/messmodell.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/roehrenmodell.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/special/spezialhilfen.h"
#include "tester/special/zeitverlauf.h"

#include <algorithm>
#include <limits>

using namespace Zeitverlauf;

namespace {

QString zvText(int n)
{
    return Meldungstext(n);
}

void zvMeldung(const QString &zeile)
{
    // Without a main window the line is dropped.
    if (PruefUmgebung *u = hauptUmgebung())
        u->normal(zeile);
}

void zvFehler(const QString &zeile)
{
    if (PruefUmgebung *u = hauptUmgebung())
        u->fehler(zeile);
}

} // namespace

int ZeitverlaufLauf::Vorgaben::gesamtzeit() const
{
    // Multiplied in 64 bits before the cap: 100000 s x 100000 readings would overflow an int.
    return static_cast<int>(std::min<qint64>(qint64(intervall) * anzahl, std::numeric_limits<int>::max()));
}

ZeitverlaufLauf::ZeitverlaufLauf(StringGrid &messwerte, QObject *parent) : QObject(parent), m_messwerte(messwerte)
{
    tmrZeitverlauf = new ProgrammTakt(1000, this);
    tmrZeitverlauf->setObjectName(QStringLiteral("tmrZeitverlauf"));
    tmrStroemeUeberwachen = new ProgrammTakt(1000, this);
    tmrStroemeUeberwachen->setObjectName(QStringLiteral("tmrStroemeUeberwachen"));
    connect(tmrZeitverlauf, &ProgrammTakt::timeout, this, &ZeitverlaufLauf::zeitTakt);
    connect(tmrStroemeUeberwachen, &ProgrammTakt::timeout, this, &ZeitverlaufLauf::ueberwachungsTakt);
    m_wache.takteSetzen({tmrZeitverlauf, tmrStroemeUeberwachen});
}

ZeitverlaufLauf::~ZeitverlaufLauf() = default;

// ---- Table ------------------------------------------------------------------------------------

void ZeitverlaufLauf::spalteLeeren(int spalte)
{
    // The header in row 0 and the row count stay, so the other column keeps its readings.
    for (int r = 1; r < m_messwerte.rowCount(); ++r)
        m_messwerte.setCell(spalte, r, QString());
    emit geleert(spalte);
}

void ZeitverlaufLauf::tabelleLeeren()
{
    // Two rows are the header and the one empty row for the next reading; the elapsed time is not
    // reset here.
    m_messwerte.setRowCount(2);
    for (int c = 0; c < 3; ++c)
        m_messwerte.setCell(c, 1, QString());
    m_zeile = 1;
    m_spalte = 1;
    emit geleert(0);
}

void ZeitverlaufLauf::messwertEintragen(double ia)
{
    // The time advances before it is written, so with an interval of 5 s the readings stand at 5,
    // 10 and 15, and none at 0.
    m_vergangen += m_v.intervall;
    m_messwerte.setRowCount(std::max(m_messwerte.rowCount(), m_zeile + 1));
    m_messwerte.setCell(0, m_zeile, DoubleNachText(m_vergangen, 2));
    m_messwerte.setCell(m_spalte, m_zeile, DoubleNachText(ia, 2));
    const int zeile = m_zeile++;
    // The table only grows during a run: a shorter run in the other column keeps the rows
    // of the first beyond its own.
    m_messwerte.setRowCount(std::max(m_messwerte.rowCount(), m_zeile + 1));
    emit messwert(m_spalte, zeile, m_vergangen, ia);
}

// ---- Start ------------------------------------------------------------------------------------

bool ZeitverlaufLauf::stufeGeprueft(int text)
{
    // A run or guard that has ended in the meantime fails the stage without a further check.
    if (m_laeuft && m_wache.laeuft() && !m_wache.pruefen(hauptUmgebung()))
        return true;
    // Read before nichtGestartet, because stoppen overwrites the abort code.
    if (Abbruchcode() == Abbruch::kVersorgung)
        zvFehler(zvText(text));
    MidiSenden(Protokoll::kAllesAus, 0);
    ueberwachung().stromUeberwachung = 0;
    nichtGestartet();
    return false;
}

void ZeitverlaufLauf::nichtGestartet()
{
    // Cleared before stoppen, which then skips the regulated switch-off. Callers that have already
    // switched a stage on must send the all-off themselves.
    m_laeuft = false;
    emit stopFrei(true);
    stoppen();
}

void ZeitverlaufLauf::starten(const Vorgaben &v)
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    UeberwachungsZustand &ue = ueberwachung();
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    // 1.
    if (m_laeuft)
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    // Stored only after the check for a running run, so a second start cannot change the settings
    // the ticks work with.
    m_v = v;
    emit bedienungGesperrt(true);
    // 2: "&Start" stays locked until "Sto&p".
    if (SpannungVorEinschaltenPruefen(*h))
        return;
    // 3.
    emit stopFrei(false);
    m_zeile = 1;
    // Only "RUg" starts in column 2; "alternierend" begins without the resistor in column 1 and
    // changes column at every reading.
    m_spalte = m_v.modus == 1 ? 2 : 1;
    m_vergangen = 0;
    s.aufStromGeschaltet = 0;
    s.stromRegelPhase = 0;
    // 4.
    if (!m_messwerte.cell(m_spalte, 1).isEmpty())
        spalteLeeren(m_spalte);
    // The other modes empty just their own column; alternation writes to both and therefore starts
    // with an empty table.
    if (m_v.modus == 2)
        tabelleLeeren();
    // 5.
    m_laeuft = true;
    ue.ueberspannungAktiv = 0;
    messmodell().zeileWaehlen(1);
    h->emissionLoeschen();
    h->seiteZeigen(QStringLiteral("tabMeldungen"));
    // The abort code is reset before the first wait of the run: an Esc while the all-off
    // below awaits its echo ends the run at its first check instead of being lost.
    AbbruchSetzen(0);
    MidiSenden(Protokoll::kAllesAus, 0);
    // 6.
    r.aktuellesSystem = std::clamp(m_v.system, 1, 3);
    pruefung().schnellheizung.phase = 0;
    s.regelungH = 0;
    s.letzterAnodenwert8 = 0;
    s.letzterG2Wert8 = 0;
    s.letzterHeizwert8 = 0;
    ue.stromUeberwachung = 0;
    // A "-" here ends the start before the tube data are taken over. Only the all-off has been
    // sent by then, so that exit needs no further one.
    const QString art = messmodell().roehrenDaten().cell(r.aktuellesSystem, 1);
    m_wache.beginnen("TfrmZeitverlauf");
    // 7.
    if (art == QLatin1String("-"))
        return nichtGestartet();
    // 8.
    GridToGlobal();
    h->roehrenDatenPruefen();
    // A refusal by the data check also comes before the first switching stage, so nichtGestartet
    // is enough.
    if (r.pruefErgebnis == 1) {
        zvFehler(zvText(657));
        return nichtGestartet();
    }
    // 9.
    RowInGridSuchen();
    zvMeldung(zvText(276) + QString::number(r.aktuellesSystem) + QStringLiteral(" - ") + art);
    zvMeldung(QString());
    // 10: AC heating simulated by raising the supplies; the grid resistor in for a G1.
    if (g.wechselstromheizung == 1 && r.heizart.startsWith(QLatin1Char('~'))) {
        if (r.hatG1 == 1)
            MidiSenden(Protokoll::kVakuumWiderstand, 1);
        Schalten(Schaltaktion::WechselspannungsheizungSimulieren);
    }
    // 11.
    if (!m_v.softstart)
        pruefung().heizgrenzeFaktor = 1.5;
    // The limits are set before current supervision is switched on below; without soft start the
    // heater factor of 1.5 is already in place.
    AbbruchgrenzenSetzen(*h);
    Schalten(Schaltaktion::SockelBelegung);
    // The relays get their switching time before supervision starts and the first stage is
    // checked.
    WartenMs(g.delayRelais);
    ue.stromUeberwachung = 1;
    // 12.1
    if (!stufeGeprueft(286))
        return;
    // 12.2
    AbbruchSetzen(0);
    // The flag is the inverse of the setting and holds until stoppen clears it.
    s.softstartUnterdrueckt = m_v.softstart ? 0 : 1;
    Schalten(Schaltaktion::Heizung);
    if (m_wache.pruefen(h)) {
        MidiSenden(Protokoll::kAllesAus, 0);
        return nichtGestartet();
    }
    // Heater regulation and over-voltage supervision begin only once the heater stage has passed
    // its check.
    s.regelungH = 1;
    ue.stromUeberwachung = 1;
    ue.ueberspannungAktiv = 1;
    if (!stufeGeprueft(287))
        return;
    // 12.3
    Schalten(Schaltaktion::G1);
    // Applies in every mode: in "alternierend" the resistor is switched in later by the ticks and
    // then needs the range chosen here.
    if (m_v.rug200)
        MidiSenden(Protokoll::kBereichG1, 1);
    if (m_v.modus == 1) {
        WartenMs(100);
        MidiSenden(Protokoll::kVakuumWiderstand, 1);
        zvMeldung(m_v.rug200 ? QStringLiteral("RUg=200 KOhm") : QStringLiteral("RUg=1200 KOhm"));
    } else {
        zvMeldung(QStringLiteral("RUg= 0 Ohm"));
    }
    if (!stufeGeprueft(288))
        return;
    // 12.4
    Schalten(Schaltaktion::G3);
    if (!stufeGeprueft(289))
        return;
    // 12.5
    if (m_v.soundtest && g.karteVersionHauptplatine >= 10.0) {
        MidiSenden(Protokoll::kBereichAnode, 1);
        WartenMs(200);
        zvMeldung(zvText(974));
        if (!stufeGeprueft(289))
            return;
    }
    // 12.6
    PruefenObKurzschlussA_G2(*h);
    if (pruefung().kurzschlussAG2 == 1) {
        MidiSenden(Protokoll::kAllesAus, 0);
        return nichtGestartet();
    }
    Schalten(Schaltaktion::Anode);
    if (!stufeGeprueft(290))
        return;
    Schalten(Schaltaktion::G2);
    if (!stufeGeprueft(291))
        return;
    // 13.
    // The converter values just confirmed stay as they are: the over-voltage check
    // compares the measured voltages against them.
    ue.messungLaeuft = 1;
    zvMeldung(QString());
    messmodell().zeileWaehlen(32);
    // An interval of 0 starts no reading timer: only supervision runs, and the run lasts until it
    // is stopped or aborted. An interval of 5 gives 5000 ms.
    if (m_v.intervall > 0) {
        tmrZeitverlauf->setIntervall(m_v.intervall * 1000);
        tmrZeitverlauf->start();
    }
    tmrStroemeUeberwachen->start();
    // An end seen by the start's last steps takes the timers along.
    if (!m_wache.laeuft())
        return stoppen();
    emit stopFrei(true);
}

// ---- Readings and supervision -------------------------------------------------------------------

void ZeitverlaufLauf::zeitTakt()
{
    Laufwache::Takt takt(m_wache);
    // The end check also runs on the reading tick, so no current is recorded once an abort is
    // pending, even if the supervision timer has not fired yet.
    if (!takt.frei() || !m_laeuft || laufEnde())
        return;
    messwertEintragen(verbindung().ia);
    // Switching follows the reading, so each new resistor state lasts a whole interval before it
    // is measured. With 10 s, the value at 10 goes to column 1, the resistor comes in, and the
    // value at 20 goes to column 2.
    if (m_v.modus == 2) {
        if (m_spalte == 1) {
            m_spalte = 2;
            MidiSenden(Protokoll::kVakuumWiderstand, 1);
            zvMeldung(QStringLiteral("RUg on"));
        } else {
            m_spalte = 1;
            MidiSenden(Protokoll::kVakuumWiderstand, 0);
            zvMeldung(QStringLiteral("RUg off"));
        }
    }
    // With 5 s and 3 readings the total is 15, so the run stops right after the third reading.
    if (m_vergangen >= m_v.gesamtzeit()) {
        stoppen();
        tmrZeitverlauf->stop();
    }
}

void ZeitverlaufLauf::ueberwachungsTakt()
{
    // Supervision has its own one-second beat, so an abort does not wait for a long reading
    // interval.
    Laufwache::Takt takt(m_wache);
    if (takt.frei())
        laufEnde();
}

bool ZeitverlaufLauf::laufEnde()
{
    // Must be looked at before stoppen, which replaces the code with the operator's abort.
    if (Abbruchcode() == Abbruch::kVersorgung) {
        m_wache.pruefen();
        zvFehler(zvText(286) + QStringLiteral(" (z1)"));
        MidiSenden(Protokoll::kAllesAus, 0);
        ueberwachung().stromUeberwachung = 0;
        // The all-off has just been sent, so stoppen must not start the regulated switch-off.
        m_laeuft = false;
        tmrStroemeUeberwachen->stop();
        stoppen();
        return true;
    }
    if (!m_wache.pruefen(hauptUmgebung()))
        return false;
    // m_laeuft stays set here, so stoppen brings the supplies down in their regulated order.
    tmrStroemeUeberwachen->stop();
    stoppen();
    return true;
}

// ---- Stop -------------------------------------------------------------------------------------

void ZeitverlaufLauf::stoppen()
{
    UeberwachungsZustand &ue = ueberwachung();
    SchaltZustand &s = schaltung();
    // 1.
    m_wache.beenden(Laufwache::Grund::Stopp);
    tmrZeitverlauf->stop();
    ue.messungLaeuft = 0;
    ue.ueberspannungAktiv = 0;
    // Set whatever the cause of the end; code that needs the real cause has to read it beforehand.
    AbbruchSetzen(Abbruch::kBediener);
    s.letzterAnodenwert8 = 0;
    s.letzterG2Wert8 = 0;
    emit stopFrei(false);
    // 2.
    if (m_v.typWertZurueckschreiben) {
        if (hauptUmgebung()) {
            // Alternation uses the readings without the resistor. If its last reading was in row 4
            // of column 2, m_zeile is 5; rows 5 and 4 of column 1 are empty and TypWert takes row
            // 3.
            const int spalte = m_v.modus == 1 ? 2 : 1;
            const RoehrenDaten &r = roehre();
            const double wert = TypWert(m_messwerte, spalte, m_zeile);
            const int system = std::clamp(r.aktuellesSystem, 1, 3);
            m_prozent = TypWertZurueckschreiben(messmodell().emission(), system, messmodell().roehrenDaten().cell(system, 1), wert, r.ia);
            zvMeldung(QString());
        }
    }
    // 3.
    tmrStroemeUeberwachen->stop();
    s.regelungH = 0;
    s.softstartUnterdrueckt = 0;
    s.aufStromGeschaltet = 0;
    s.stromRegelPhase = 0;
    ue.ueberspannungAktiv = 0;
    // 4: the supplies down in their order, then everything off.
    if (m_laeuft) {
        // Cleared before the switch-off, so a further call to stoppen does not enter this block
        // again.
        m_laeuft = false;
        zvMeldung(zvText(1006));
        GeregeltAbschaltenArt art;
        art.vakuumUndBereichAus = true;
        art.erhoehungNurWennZugeschaltet = true;
        GeregeltAbschalten(nullptr, art);
        MidiSenden(Protokoll::kAllesAus, 0);
    }
    // 5.
    ErhoehungswertSetzen(0.0);
    // The only place that frees the controls locked by starten; a start refused because of a
    // remaining voltage therefore leaves them locked until stoppen is called.
    emit bedienungGesperrt(false);
    emit stopFrei(true);
}
