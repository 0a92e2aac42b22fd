// The switching actions: socket wiring, heater with soft start, the G1, G2, G3 and anode
// supplies, the regulated switch-off, all but heater off, the stabiliser ignition and the
// AC-heating offsets. Every step is a tester command through MidiSenden.
#include "tester/core/messmodell.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/schalten.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgung.h"
#include "tester/core/versorgungskarte.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>

namespace {

// The values index both the reload times in nachladen and einschwingZaehler, so the order H, A,
// G1, G2, G3 has to be the same in all three places.
enum Versorgung { kH = 0, kA = 1, kG1 = 2, kG2 = 3, kG3 = 4 };

// Reloads the settle countdown of one supply so the supervision waits for it to settle.
void nachladen(Versorgung v)
{
    const GeraeteEinstellungen &g = geraet();
    const int werte[5] = {g.nachladenH, g.nachladenA, g.nachladenG1, g.nachladenG2, g.nachladenG3};
    verbindungIntern().einschwingZaehler[v] = werte[v];
}

// A log line of a switching action; a quiet switching (the tester state's `ruhig`) writes none.
void leiseMelden(SchaltUmgebung &su, const QString &zeile)
{
    if (!schaltung().ruhig)
        su.Meldung(zeile);
}

QString T(int n)
{
    return Meldungstext(n);
}

// The result line of a supply: the short form when nominal and set value agree after
// rounding, else the "nicht möglich" form with the set value.
QString ergebnisZeile(int t1, int t2, int t3, int t4, double nominal, double soll, double (*rundenA)(double),
                      double (*rundenB)(double), const QString &sollText)
{
    // The rounded values are compared as text, so a deviation of a fraction of a converter step
    // that rounding removes counts as reached. sollText appears only in the long form and is shown
    // as the caller formatted it.
    const QString a = ZahlAllgemein(rundenA(nominal));
    const QString b = ZahlAllgemein(rundenB(soll));
    if (a == b)
        return T(t1) + QStringLiteral(" ") + a + QStringLiteral(" V");
    return T(t2) + QStringLiteral(" ") + a + T(t3) + QStringLiteral(" ") + sollText + T(t4);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Socket wiring

void SockelBelegungSchalten(SchaltUmgebung &su)
{
    VerbindungsZustand &v = verbindungIntern();
    SchaltZustand &s = schaltung();
    const RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    su.MeldungStilNormal();
    su.Meldung(T(139));
    // The second system of a double triode keeps the pins wired for the first. After
    // AllesAusserHeizungAus the general pin switch-off is skipped too: the heater pins are still
    // connected there and would be dropped by it.
    const bool zweitesTriodensystem = r.systemart == QStringLiteral("Triode(double)") && r.aktuellesSystem == 2;
    if (!zweitesTriodensystem && !v.allesAusserHeizungAus) {
        MidiSenden(Protokoll::kAllePinsAus, 0);
        WartenMs(g.delayRelais);
    }
    // Has to be known before the wiring is calculated; the G2 and G3 switching read the same flag
    // later to choose their path.
    v.magischesAuge = MagischesAugeErkennen(messmodell().roehrenDaten(), r.aktuellesSystem, r.systemart);

    Messmodell &modell = messmodell();
    BeschaltungsEingaben e;
    e.system = r.aktuellesSystem;
    e.systemartZeile = r.systemartZeile;
    e.pins = s.beschaltetePins;
    e.pentodeMinus = s.pentodeMinus == 1;
    e.tauschG1G3 = s.tauscheG1G3 == 1;
    e.magischesAuge = v.magischesAuge;
    e.manuell = s.manuelleBeschaltung != 0;
    e.wechselstromheizung = g.wechselstromheizung;
    e.g3Vorhanden = r.hatG3 == 1;
    e.ug3Nenn = r.ug3;
    e.g3KartenVersion = g.karteVersionG3;
    for (const PinSchaltung &p : SockelBelegungBerechnen(modell.roehrenDaten(), modell.tabelle(Messmodell::PinSchiene),
                                                                modell.tabelle(Messmodell::NameSchiene), e)) {
        const QString pin = QString::number(p.pin);
        if (p.masseAusnahme)
            su.Meldung(T(140) + pin + QStringLiteral("(") + p.kopf + T(141));
        // The pin number serves as the command, because the pin relay commands start at 1 for pin
        // 1; the mask names the rail.
        MidiSenden(p.pin, p.maske);
        su.Meldung(T(142) + pin + QStringLiteral("(") + p.kopf + T(143) + QString::number(p.schiene) + QStringLiteral(", ")
                + p.schienenName + QStringLiteral("(") + p.bezeichnung + T(144));
    }
    su.messungIdZeigen();
    su.instrumenteBezeichnen();
}

// ---------------------------------------------------------------------------------------
// Heater

void HeizungEinschalten(SchaltUmgebung &su)
{
    VerbindungsZustand &v = verbindungIntern();
    SchaltZustand &s = schaltung();
    const RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    // Restarts the settle countdown before anything is switched, so that the supervision does not
    // judge the heater by the old countdown.
    nachladen(kH);
    const double u = r.uh;
    // A tube without a heater ends here with target 0 V. Nixie and Dekatron types go on to the
    // checks below despite "keine".
    if (r.heizart == QStringLiteral("keine") && r.systemart != QStringLiteral("Nixie")
        && r.systemart != QStringLiteral("Dekatron")) {
        v.sollUh = 0.0;
        return;
    }
    const bool wechsel = r.heizart.startsWith(QLatin1Char('~'));
    const int modus = g.wechselstromheizung;
    // wechselstromheizung decides who heats: 2 hands types marked with "~" to the external
    // heating, 3 hands over the other types as well, and 4 reports a message and sends no heater
    // command. With external heating the regulation goes off, since the converter does not drive
    // the heater then.
    if (wechsel && (modus == 2 || modus == 3)) {
        s.regelungH = 0;
        MidiSenden(Protokoll::kExterneHeizung, 1);
        su.Meldung(T(182));
        v.sollUh = 0.0;
        return;
    }
    if (!wechsel && modus == 3) {
        s.regelungH = 0;
        MidiSenden(Protokoll::kExterneHeizung, 1);
        su.Meldung(T(626));
        v.sollUh = 0.0;
        return;
    }
    if (modus == 4) {
        su.MeldungStilNormal();
        su.Meldung(T(625));
        v.sollUh = 0.0;
        return;
    }
    if (r.systemart.contains(QStringLiteral("externe H."))) {
        su.Meldung(QString());
        su.MeldungStilNormal();
        su.Meldung(QStringLiteral("*** ") + T(625) + QStringLiteral(" ***"));
        su.Meldung(QString());
        v.sollUh = 0.0;
        return;
    }
    if (r.heizungMoeglich == 0) {
        su.MeldungStilFehler();
        su.Meldung(T(183));
        v.sollUh = 0.0;
        return;
    }
    su.Meldung(T(184));
    s.letzterHeizwert8 = 0;
    // The regulation timer can run during the waits below and would step the converter against the
    // ramp. The flag is therefore remembered, cleared, and put back once the final value has been
    // sent.
    const int regelung = s.regelungH;
    s.regelungH = 0;
    s.aufStromGeschaltet = 0;
    s.stromRegelPhase = 0;
    s.umschaltTimer = 0;
    // Far above a real heater current in mA, so the first stability comparison in RegelungTakt
    // fails and stores a genuine sample instead.
    s.vorherigerHeizstrom = 100000.0;
    s.heizungStabil = 0;
    s.zeitSeit12BitSchritt = 0;

    const bool zwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionH);
    const int bereich = HeizbereichWaehlen(u, r.heizbereich);
    const bool sanft = s.softstartUnterdrueckt == 0 && su.softstartGewuenscht();

    auto einschalten = [&] {
        // RegelungTakt picks its limits and its full scale by this flag, so it has to agree with
        // the range sent next.
        s.heizbereichHi = bereich;
        MidiSenden(Protokoll::kBereichHeizung, bereich);
        su.Meldung(T(bereich ? 186 : 185));
        MidiSenden(Protokoll::kRelaisHeizung, 1);
        su.Meldung(T(187));
        su.Meldung(T(188));
    };
    // The 100 steps of the soft start; true when the operator or the supervision stopped it.
    auto softstart = [&](const std::function<void(int)> &schritt) {
        const double d = r.ih > g.hSoftstartBisSollstrom ? g.hSoftstartDarueberSekunden : g.hSoftstartBisSekunden;
        // Seconds times 10 give the milliseconds per step, because there are 100 steps: 20 s
        // become 200 ms each. The fraction is cut off, so 2.55 s become 25 ms, and the display
        // shows the resulting 2.5 s.
        const int pause = static_cast<int>(d * 10.0);
        su.Meldung(T(r.ih > g.hSoftstartBisSollstrom ? 190 : 189) + QStringLiteral(" = ") + ZahlAllgemein(d) + QStringLiteral(" s"));
        su.softstartZeigen(u, pause * 0.1);
        bool abgebrochen = false;
        for (int i = 1; i <= 100; ++i) {
            su.softstartFortschritt(i);
            // The target is already the final voltage while the ramp is still far below it.
            // Reloading the countdown at each step keeps the supervision waiting until the ramp is
            // over.
            nachladen(kH);
            schritt(i);
            WartenPraezise(pause);
            // Lets a STOP click and the timers through; the abort code checked next can change
            // here.
            QCoreApplication::processEvents();
            if (Abbruchcode() < 0) {
                su.stopVerbergen();
                su.softstartSchliessen();
                // The supplies go down in their regulated order first, and the general switch-off
                // follows. The return value then keeps the caller from sending the final heater
                // value.
                GeregeltAbschalten(su);
                MidiSenden(Protokoll::kAllesAus, 0);
                abgebrochen = true;
                break;
            }
        }
        su.softstartSchliessen();
        return abgebrochen;
    };

    bool abgebrochen = false;
    if (zwoelf) {
        const Wandlerwert w = Wandlerwert12Bit(u, g.bereichH, true);
        const double o = g.bereichH.offsetDA;
        v.sollUh = w.n * g.bereichH.aufl;
        // One hundredth of the final value. The cast in each step cuts off fractions, so step 100
        // can end one below w.n; the exact value is sent after the ramp.
        const double schrittweite = w.n * 0.01;
        einschalten();
        // Each step counts as the heater's value only once the tester confirmed it.
        auto schritt = [&](int n) { DacWertSenden16(Protokoll::kHeizung16, static_cast<int>(n + o), n, s.letzterHeizwert16); };
        if (sanft) {
            abgebrochen = softstart([&](int i) { schritt(static_cast<int>(i * schrittweite)); });
        } else {
            // Without a soft start the 12-bit card still goes up in two stages: for w.n = 630 it
            // gets 378 first and the full value 400 ms later.
            WartenMs(200);
            schritt(w.n * 3 / 5);
            WartenMs(400);
        }
        if (!abgebrochen) {
            DacWertSenden16(Protokoll::kHeizung16, w.gesendet, w.n, s.letzterHeizwert16);
            s.regelungH = regelung;
            // The switch-over check in RegelungTakt does not depend on regelungH and may have
            // collected time and samples during the ramp. Both start afresh from the final value.
            s.vorherigerHeizstrom = 100000.0;
            s.umschaltTimer = 0;
        }
    } else {
        const double m = bereich ? g.maxSHeizspannung1 : g.maxSHeizspannung0;
        Wandlerwert w = Wandlerwert8Bit(u, m);
        // Rounding comes before sollUh is worked out, so that the target describes the value
        // really sent.
        if (bereich == 1 && g.karteVersionH <= kKartenVersionAufrunden)
            w.n = DacWertAufrunden(w.n);
        // Value 105 on a full scale of 15.3 V gives a target of 6.3 V.
        v.sollUh = w.n * m / 255.0;
        const double schrittweite = w.n * 0.01;
        einschalten();
        if (sanft)
            abgebrochen = softstart([&](int i) { DacWertSenden8(Protokoll::kHeizung8, static_cast<int>(i * schrittweite), s.letzterHeizwert8); });
        if (!abgebrochen) {
            DacWertSenden8(Protokoll::kHeizung8, w.n, s.letzterHeizwert8);
            s.regelungH = regelung;
        }
    }
    if (abgebrochen) {
        // A stopped soft start leaves the heater off: no final value, regulation off.
        v.sollUh = 0.0;
        s.letzterHeizwert16 = 0;
        s.letzterHeizwert8 = 0;
        s.regelungH = 0;
    }
    // Also runs after a stopped soft start; the target is 0 by then, so the line names 0 as the
    // set value beside the nominal voltage.
    su.Meldung(ergebnisZeile(191, 191, 192, 193, u, v.sollUh, Runden3, Runden2, ZahlAllgemein(v.sollUh)));
}

// ---------------------------------------------------------------------------------------
// Grid and anode supplies

void G1SpannungEinschalten(SchaltUmgebung &su)
{
    VerbindungsZustand &vb = verbindungIntern();
    SchaltZustand &s = schaltung();
    const RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    const auto log = [&su](const QString &z) { leiseMelden(su, z); };
    nachladen(kG1);
    // The grid bias is negative in the tube data. The converter works with the amount, and the
    // sign comes back when the target is stored.
    double v = std::fabs(r.ug1);
    s.g1AnzeigeOffset = 0.0;
    if (r.hatG1 == 0) {
        vb.sollUg1 = 0.0;
        return;
    }
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG1)) {
        s.g1Bereichspeicher = 1;
        const Wandlerwert w = Wandlerwert12Bit(v, g.bereichG1, false);
        vb.sollUg1 = -(w.n * g.bereichG1.aufl);
        MidiSenden(Protokoll::kRelaisG1, 1);
        log(T(197));
        MidiSenden16Bit(Protokoll::kG1_16, w.gesendet);
    } else {
        v = std::min(v, g.maxSG1Spannung1);
        // A configured threshold of 0 means that the low range is used up to its full scale.
        const double t = g.g1BereichAb != 0.0 ? g.g1BereichAb : g.maxSG1Spannung0;
        int bereich;
        double m;
        Wandlerwert w;
        if (v < t) {
            bereich = 0;
            vb.g1MessbereichHi = 0;
            m = g.maxSG1Spannung0;
            w = Wandlerwert8Bit(v, m);
        } else {
            bereich = 1;
            vb.g1MessbereichHi = 1;
            m = g.maxSG1Spannung1;
            w = Wandlerwert8Bit(v, m);
            if (g.karteVersionG1 <= kKartenVersionAufrunden)
                w.n = DacWertAufrunden(w.n);
        }
        // Value 50 on a full scale of 51 V gives a target of -10 V.
        vb.sollUg1 = -(w.n * m / 255.0);
        // The flag is set before the switching goes out: until the new converter value
        // follows, the card gives the old value on the new range, and the checks the flag
        // holds must not judge that moment.
        if (bereich != s.g1Bereichspeicher)
            s.bereichsWechsel = 1;
        MidiSenden(Protokoll::kBereichG1, bereich);
        s.g1Bereichspeicher = bereich;
        log(T(bereich ? 195 : 194));
        // For 0 V the relay opens instead of closing. This counts as a range change as well, so
        // the checks held by the flag also wait for this switching.
        if (v == 0.0) {
            s.bereichsWechsel = 1;
            MidiSenden(Protokoll::kRelaisG1, 0);
            log(T(196));
        } else {
            MidiSenden(Protokoll::kRelaisG1, 1);
            log(T(197));
        }
        // Sent without remembering the converter value, since G1 is not among the supplies
        // RegelungTakt steps.
        MidiSenden(Protokoll::kG1_8, w.n);
    }
    // The countdown ran on while the commands above waited for their echoes; the card
    // settles from the confirmed value on, so the supervision waits from here again (a late
    // echo would otherwise let it judge the 0 V of the moment before the value).
    nachladen(kG1);
    log(ergebnisZeile(198, 199, 200, 201, r.ug1, vb.sollUg1, Runden3, Runden3, ZahlAllgemein(Runden3(vb.sollUg1))));
}

void G2SpannungEinschalten(SchaltUmgebung &su)
{
    VerbindungsZustand &vb = verbindungIntern();
    SchaltZustand &s = schaltung();
    const RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    const auto log = [&su](const QString &z) { leiseMelden(su, z); };
    nachladen(kG2);
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG2)) {
        const Wandlerwert w = Wandlerwert12Bit(r.ug2, g.bereichG2, true);
        vb.sollUg2 = w.n * g.bereichG2.aufl;
        // A magic eye gets its voltage through the A1/A2 resistors instead of the G2 relay. The
        // path not wanted is opened first, so both are not closed together.
        if (!vb.magischesAuge) {
            MidiSenden(Protokoll::kG2WiderstaendeA1A2, 0);
            MidiSenden(Protokoll::kRelaisG2, 1);
            log(T(229));
        } else {
            MidiSenden(Protokoll::kRelaisG2, 0);
            MidiSenden(Protokoll::kG2WiderstaendeA1A2, 1);
            log(T(230));
        }
        MidiSenden16Bit(Protokoll::kG2_16, w.gesendet);
    } else {
        const double v = std::min(r.ug2, g.maxSG2Spannung);
        const int regelung = s.regelungG2;
        // Until the new value is confirmed, a regulation tick would step from the old converter
        // value towards the new nominal voltage. The flag is put back after the send.
        s.regelungG2 = 0;
        const Wandlerwert w = Wandlerwert8Bit(v, g.maxSG2Spannung);
        vb.sollUg2 = w.sollwert;
        if (!vb.magischesAuge) {
            MidiSenden(Protokoll::kRelaisG2, 1);
            log(T(229));
        } else {
            MidiSenden(Protokoll::kG2WiderstaendeA1A2, 1);
            log(T(230));
        }
        // Keeps the confirmed value in letzterG2Wert8, which is where the next regulation step
        // starts from.
        DacWertSenden8(Protokoll::kG2_8, w.n, s.letzterG2Wert8);
        s.regelungG2 = regelung;
    }
    log(ergebnisZeile(231, 232, 233, 234, r.ug2, vb.sollUg2, Runden1, Runden1, ZahlAllgemein(vb.sollUg2)));
}

void G3SpannungEinschalten(SchaltUmgebung &su)
{
    VerbindungsZustand &vb = verbindungIntern();
    const RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    const auto log = [&su](const QString &z) { leiseMelden(su, z); };
    nachladen(kG3);
    double v = std::fabs(r.ug3);
    // Without a G3, and for a magic eye, the target becomes 0 and no command is sent.
    if (r.hatG3 == 0 || vb.magischesAuge) {
        vb.sollUg3 = 0.0;
        return;
    }
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG3)) {
        const Wandlerwert w = Wandlerwert12Bit(v, g.bereichG3, false);
        vb.sollUg3 = -(w.n * g.bereichG3.aufl);
        MidiSenden(Protokoll::kRelaisG3, 1);
        log(T(235));
        MidiSenden16Bit(Protokoll::kG3_16, w.gesendet);
    } else {
        v = std::min(v, g.maxSG3Spannung);
        const Wandlerwert w = Wandlerwert8Bit(v, g.maxSG3Spannung);
        // The amount was converted, so the target gets its negative sign here, as with G1.
        vb.sollUg3 = -w.sollwert;
        MidiSenden(Protokoll::kRelaisG3, 1);
        log(T(235));
        MidiSenden(Protokoll::kG3_8, w.n);
    }
    log(ergebnisZeile(236, 237, 238, 239, r.ug3, vb.sollUg3, Runden2, Runden2, ZahlAllgemein(Runden3(vb.sollUg3))));
}

void AnodenspannungEinschalten(SchaltUmgebung &su)
{
    VerbindungsZustand &vb = verbindungIntern();
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    const auto log = [&su](const QString &z) { leiseMelden(su, z); };
    // G2 goes to 0 V while the raise relay switches, and back afterwards.
    auto g2Null = [&](double &gemerkt) {
        if (r.hatG2 != 1)
            return;
        // G2SpannungEinschalten reads its target from r.ug2, so the nominal value is swapped for 0
        // and kept by the caller. g2Zurueck must follow with the same variable, or the tube data
        // would stay at 0 V.
        gemerkt = r.ug2;
        r.ug2 = 0.0;
        G2SpannungEinschalten(su);
    };
    auto g2Zurueck = [&](double gemerkt) {
        if (r.hatG2 != 1)
            return;
        r.ug2 = gemerkt;
        G2SpannungEinschalten(su);
    };
    const double erh = g.aErhoehungVorhanden;
    nachladen(kA);
    // The G2 current check is held only for the moment of this switching, never for one
    // that an earlier call left behind.
    s.anodeUmgeschaltet = 0;
    double v = r.ua;
    int rr = 0;
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionA)) {
        const KartenBereich &k = g.bereichA;
        v = std::min(v, k.umaxHi + erh);
        Wandlerwert w;
        // The raise adds a fixed voltage to the converter's. With a raise of 300 V and a target of
        // 500 V the converter is set for 200 V, and sollUa adds the 300 V again.
        if (erh != 0.0 && v >= g.aErhoehungAb) {
            rr = 1;
            vb.aktiverErhoehungswert = erh;
            w = Wandlerwert12Bit(v - erh, k, true);
            vb.sollUa = w.n * k.aufl + erh;
        } else {
            rr = 0;
            vb.aktiverErhoehungswert = 0.0;
            w = Wandlerwert12Bit(v, k, true);
            vb.sollUa = w.n * k.aufl;
        }
        s.anodenbereichHi = 1;
        // The raise relay is switched with the anode dead: converter to 0, anode relay open, raise
        // relay, anode relay closed, new value. The waits let the voltage fall and the relays
        // settle, and the countdown is reloaded between them because it would otherwise run out
        // before the anode is back.
        if (rr != vb.erhoehungGespeichert) {
            s.bereichsWechsel = 1;
            const bool sanft = g.aErhoehungSanftSchalten != 0;
            const int p1 = sanft ? 500 : 200;
            const int p2 = sanft ? 1000 : 300;
            s.erhoehungUmgeschaltet = 1;
            double ug2 = 0.0;
            g2Null(ug2);
            MidiSenden16Bit(Protokoll::kAnode16, 0);
            WartenMs(p1);
            MidiSenden(Protokoll::kRelaisAnode, 0);
            nachladen(kA);
            WartenMs(p2);
            nachladen(kA);
            MidiSenden(Protokoll::kAnodenErhoehung, rr);
            WartenMs(p2);
            nachladen(kA);
            MidiSenden(Protokoll::kRelaisAnode, 1);
            MidiSenden16Bit(Protokoll::kAnode16, w.gesendet);
            g2Zurueck(ug2);
            nachladen(kA);
            s.erhoehungUmgeschaltet = 1;
        }
        // Remembered for the next call, which goes through the long sequence only when the raise
        // changes.
        vb.erhoehungGespeichert = rr;
        MidiSenden(Protokoll::kRelaisAnode, 1);
        log(T(242));
        if (rr == 1)
            log(T(243));
        MidiSenden16Bit(Protokoll::kAnode16, w.gesendet);
    } else {
        const double hi = g.maxSAnodenspannung1;
        const double lo = g.maxSAnodenspannung0;
        v = std::min(v, hi + erh);
        const int regelung = s.regelungA;
        // Held off until the new value is confirmed, as with G2: a tick in between would step with
        // the old converter value and perhaps the wrong range.
        s.regelungA = 0;
        // A threshold of 0 means that the high range begins at the full scale of the low one.
        const double t = g.anodenBereichAb != 0.0 ? g.anodenBereichAb : lo;
        int bereich;
        int n;
        if (v < t) {
            bereich = 0;
            vb.anodenMessbereichHi = 0;
            n = Wandlerwert8Bit(v, lo).n;
            vb.sollUa = n * lo / 255.0;
            rr = 0;
            vb.aktiverErhoehungswert = 0.0;
        } else {
            bereich = 1;
            vb.anodenMessbereichHi = 1;
            // Below the raise threshold the converter alone supplies the voltage. At or above it
            // the converter covers just the part beyond the raise.
            if (erh == 0.0 || v < g.aErhoehungAb) {
                n = Wandlerwert8Bit(v, hi).n;
                if (g.karteVersionA <= kKartenVersionAufrunden)
                    n = DacWertAufrunden(n);
                vb.sollUa = n * hi / 255.0;
                rr = 0;
                vb.aktiverErhoehungswert = 0.0;
            } else {
                vb.aktiverErhoehungswert = erh;
                // Adding 0.5 rounds to the nearest step: 500 V with a raise of 300 V and a full
                // scale of 300 V gives 170.5, cut to 170, and a target of 200 + 300 V.
                n = static_cast<int>((v - erh) * 255.0 / hi + 0.5);
                vb.sollUa = n * hi / 255.0 + erh;
                n = DacWertAufrunden(n);
                rr = 1;
            }
        }
        s.anodenbereichHi = bereich;
        if (bereich != s.letzterAnodenbereich || rr != vb.erhoehungGespeichert)
            s.bereichsWechsel = 1;
        s.letzterAnodenbereich = bereich;
        if (s.bereichsWechsel == 1 && bereich == 1 && s.anodeBehalten != 1) {
            // While the anode is away the cathode current goes to G2: the G2 current check
            // waits for that moment to pass (ueberwachung.h).
            s.anodeUmgeschaltet = 1;
            // The old converter value would give more voltage on the high range: 200 is 78 V at a
            // full scale of 100 V but 235 V at 300 V. It goes to 0 before the range switches,
            // unless anodeBehalten asks to keep the anode.
            MidiSenden(Protokoll::kAnode8, 0);
        }
        // Same order as on the 12-bit card, with fixed waits. The range is set while the anode
        // relay is still open, so the relay closes onto the right range.
        if (rr != vb.erhoehungGespeichert) {
            double ug2 = 0.0;
            g2Null(ug2);
            MidiSenden(Protokoll::kAnode8, 0);
            WartenMs(500);
            MidiSenden(Protokoll::kRelaisAnode, 0);
            nachladen(kA);
            WartenMs(1000);
            nachladen(kA);
            MidiSenden(Protokoll::kAnodenErhoehung, rr);
            WartenMs(1000);
            nachladen(kA);
            MidiSenden(Protokoll::kBereichAnode, bereich);
            MidiSenden(Protokoll::kRelaisAnode, 1);
            MidiSenden(Protokoll::kAnode8, n);
            g2Zurueck(ug2);
            nachladen(kA);
        }
        vb.erhoehungGespeichert = rr;
        MidiSenden(Protokoll::kBereichAnode, bereich);
        log(T(bereich ? 241 : 240));
        MidiSenden(Protokoll::kRelaisAnode, 1);
        log(T(242));
        if (rr == 1)
            log(T(243));
        // Also stores the confirmed value as the starting point of the regulation, which may run
        // again from the next line on.
        DacWertSenden8(Protokoll::kAnode8, n, s.letzterAnodenwert8);
        s.regelungA = regelung;
    }
    log(ergebnisZeile(244, 245, 246, 247, r.ua, vb.sollUa, Runden1, Runden1, ZahlAllgemein(vb.sollUa)));
}

// ---------------------------------------------------------------------------------------
// Switching off and special switching

void GeregeltAbschalten(SchaltUmgebung &su)
{
    GeregeltAbschalten(&su, {});
}

void GeregeltAbschalten(SchaltUmgebung *su, const GeregeltAbschaltenArt &art)
{
    VerbindungsZustand &vb = verbindungIntern();
    SchaltZustand &s = schaltung();
    const GeraeteEinstellungen &g = geraet();
    // A switch-off wins over a command that still waits for its echo (STOP pressed
    // during a send): that command is cancelled and these go out.
    LaufendeBefehleAbbrechen();
    // Cleared before the first command: during the waits a tick would see the voltages falling
    // below nominal and step the converters up again.
    s.regelungA = 0;
    s.regelungG2 = 0;
    s.regelungH = 0;
    // Heater and G2 go to 0 first and the anode follows after a pause, so G2 is not left carrying
    // the cathode current alone.
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionH))
        MidiSenden16Bit(Protokoll::kHeizung16, 0);
    else
        MidiSenden(Protokoll::kHeizung8, 0);
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG2))
        MidiSenden16Bit(Protokoll::kG2_16, 0);
    else
        MidiSenden(Protokoll::kG2_8, 0);
    QCoreApplication::processEvents();
    WartenMs(100);
    QCoreApplication::processEvents();
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionA))
        MidiSenden16Bit(Protokoll::kAnode16, 0);
    else
        MidiSenden(Protokoll::kAnode8, 0);
    WartenMs(200);
    if (art.vakuumUndBereichAus) {
        MidiSenden(Protokoll::kVakuumWiderstand, 0);
        WartenMs(200);
        MidiSenden(Protokoll::kBereichAnode, 0);
        WartenMs(200);
    }
    // Opens after the converter has been at 0 for at least 200 ms, so the relay does not break the
    // full anode voltage.
    MidiSenden(Protokoll::kRelaisAnode, 0);
    WartenMs(200);
    nachladen(kA);
    // True when the raise is switched on, but also when none is fitted, since both values are 0
    // then. erhoehungNurWennZugeschaltet leaves out that second case together with its two waits
    // of a second.
    const bool erhoehung = vb.aktiverErhoehungswert == g.aErhoehungVorhanden
                           && !(art.erhoehungNurWennZugeschaltet && vb.aktiverErhoehungswert == 0.0);
    if (erhoehung) {
        // su may be null, as when Schalten finds no environment; the commands go out all the same
        // and just the log line is dropped.
        if (su)
            su->Meldung(QStringLiteral("600V card off"));
        WartenMs(1000);
        nachladen(kA);
        MidiSenden(Protokoll::kAnodenErhoehung, 0);
        vb.aktiverErhoehungswert = 0.0;
        WartenMs(1000);
        nachladen(kA);
    }
}

void AllesAusserHeizungAus(SchaltUmgebung &su)
{
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    // Makes SockelBelegungSchalten leave out the general pin switch-off, which would take the
    // heater pins away as well.
    verbindungIntern().allesAusserHeizungAus = true;
    // Keeps the log lines of the four supply functions quiet; the single line at the end stands
    // for them.
    s.ruhig = 1;
    // The supply functions take their targets from roehre(), so switching off means overwriting
    // the nominal values. They stay 0 afterwards; a later test needs GridToGlobal to fetch them
    // again. G1 comes last, so its bias is held while G2 and anode go down.
    r.ug2 = 0.0;
    G2SpannungEinschalten(su);
    WartenMs(50);
    r.ua = 0.0;
    AnodenspannungEinschalten(su);
    WartenMs(200);
    r.ug3 = 0.0;
    G3SpannungEinschalten(su);
    r.ug1 = 0.0;
    G1SpannungEinschalten(su);
    s.ruhig = 0;
    for (int p = 1; p <= 10; ++p) {
        // Rows 4 to 13 hold the names of pins 1 to 10. Pins named F1 or F2 carry the heater and
        // stay connected.
        const QString name = messmodell().roehrenDaten().cell(1, p + 3);
        if (name != QStringLiteral("F1") && name != QStringLiteral("F2"))
            MidiSenden(p, 0);
    }
    su.Meldung(T(701));
}

void StabiZuenden(SchaltUmgebung &su)
{
    VerbindungsZustand &vb = verbindungIntern();
    RoehrenDaten &r = roehre();
    GeraeteEinstellungen &g = geraet();
    su.Meldung(T(254));
    AnodenspannungEinschalten(su);
    const double u0 = r.ua;
    WartenMs(1000);
    // The supply's abort during the first second is turned into the code for a stabiliser that did
    // not ignite. The current-limit factor has not been touched yet, so this return has nothing to
    // restore.
    if (Abbruchcode() == Abbruch::kVersorgung) {
        MidiSenden(Protokoll::kAllesAus, 0);
        AbbruchSetzen(Abbruch::kStabiNichtGezuendet);
        // Current limiting switched everything off: the anode stays off.
        r.ua = u0;
        return;
    }
    // A stop or a supervision fault during a wait ends the ignition; the anode is not
    // switched on again.
    bool abgebrochen = Abbruchcode() < 0;
    const double faktor = g.kurzschlussAA;
    if (!abgebrochen) {
        // Ignition brings a surge of current, so the anode limit is ten times wider during the
        // search. The factor lies in the shared device settings, so each way out from here on has
        // to reach the line that puts it back.
        g.kurzschlussAA = faktor * 10.0;
        for (;;) {
            r.ua = r.ua + 1.0;
            AnodenspannungEinschalten(su);
            const double u1 = r.ua;
            // After each attempt the voltage drops to a quarter of the rise so far: from 100 V,
            // the eighth pass tries 108 V and then waits at 102 V.
            r.ua = u0 + (u1 - u0) * 0.25;
            AnodenspannungEinschalten(su);
            // Puts the tried voltage back, so the next pass goes 1 V above it and not above the
            // lowered one.
            r.ua = u1;
            WartenMs(1000);
            if (Abbruchcode() < 0) {
                abgebrochen = true;
                break;
            }
            // Measured at the lowered voltage, where a current shows that the tube has ignited and
            // keeps burning. The voltage reported is the higher one that was tried.
            if (vb.ia > 0.2) {
                su.Meldung(T(255));
                const QString text = ZahlAllgemein(u1);
                su.zuendspannungZeigen(r.aktuellesSystem, text);
                break;
            }
            if (r.ua > r.uaMax) {
                su.Meldung(T(257));
                AbbruchSetzen(Abbruch::kStabiNichtGezuendet);
                break;
            }
        }
    }
    r.ua = u0;
    // Success and a failed search both return to the nominal voltage. After a stop only the stored
    // value is restored and the anode is not switched again.
    if (!abgebrochen) {
        AnodenspannungEinschalten(su);
        WartenMs(200);
    }
    g.kurzschlussAA = faktor;
}

void WechselspannungsheizungSimulieren(SchaltUmgebung &su)
{
    RoehrenDaten &r = roehre();
    const GeraeteEinstellungen &g = geraet();
    if (g.wechselstromheizung != 1 || !r.heizart.startsWith(QLatin1Char('~')))
        return;
    const double d = r.wechselHeizungOffset;
    const QString dText = ZahlAllgemein(d) + QStringLiteral(" V");
    // The offset is added to the values in roehre() themselves, so a second call without a new
    // takeover of the tube data would add it twice.
    r.ua = r.ua + d;
    su.MeldungStilNormal();
    su.Meldung(T(936));
    su.Meldung(T(277) + dText);
    // The raise counts towards the anode's limit; G2 below has just its card's full scale.
    const double aGrenze = (Versorgungskarte::Vollausschlag(Versorgungskarte::kAnode, true)) + g.aErhoehungVorhanden;
    if (r.ua > aGrenze) {
        r.ua = aGrenze;
        su.Meldung(T(278));
    }
    if (r.hatG2 == 1) {
        r.ug2 = r.ug2 + d;
        su.Meldung(T(279) + dText);
        const double grenze = Versorgungskarte::Vollausschlag(Versorgungskarte::kG2, true);
        if (r.ug2 > grenze) {
            r.ug2 = grenze;
            su.Meldung(T(280));
        }
    }
    auto negativesGitter = [&](double &u, int tErhoehung, int tGrenze) {
        // A bias entered as a positive number is made negative first. With an offset of 4.5 V, -10
        // V becomes -5.5 V, while -2 V would become +2.5 V and is held at 0.
        if (u > 0.0)
            u = -u;
        u = u + d;
        su.Meldung(T(tErhoehung) + dText);
        if (u > 0.0) {
            u = 0.0;
            su.Meldung(T(tGrenze));
        }
    };
    if (r.hatG1 == 1)
        negativesGitter(r.ug1, 281, 282);
    if (r.hatG3 == 1)
        negativesGitter(r.ug3, 283, 284);
}

// ---------------------------------------------------------------------------------------
// The environment subsystems switch through

namespace {

std::function<SchaltUmgebung *()> &umgebungsQuelle()
{
    static std::function<SchaltUmgebung *()> q;
    return q;
}

std::function<void(Schaltaktion)> &schaltUmleitung()
{
    static std::function<void(Schaltaktion)> u;
    return u;
}

} // namespace

void SchaltUmgebungAnmelden(std::function<SchaltUmgebung *()> quelle)
{
    umgebungsQuelle() = std::move(quelle);
}

SchaltUmgebung *schaltUmgebung()
{
    // The source is asked at each call, so the environment may change or disappear between two
    // actions; without a source the answer is null.
    return umgebungsQuelle() ? umgebungsQuelle()() : nullptr;
}

void SchaltenUmleiten(std::function<void(Schaltaktion)> umleitung)
{
    // An empty function ends the redirection, because Schalten tests it before use.
    schaltUmleitung() = std::move(umleitung);
}

void Schalten(Schaltaktion aktion)
{
    // A redirection takes the action over completely, before an environment is looked for.
    if (schaltUmleitung()) {
        schaltUmleitung()(aktion);
        return;
    }
    SchaltUmgebung *su = schaltUmgebung();
    // Without an environment the regulated switch-off still works, since it needs one only for a
    // log line. The other actions are dropped without a message.
    if (!su) {
        if (aktion == Schaltaktion::GeregeltAus)
            GeregeltAbschalten(nullptr, {});
        return;
    }
    switch (aktion) {
    case Schaltaktion::SockelBelegung:
        SockelBelegungSchalten(*su);
        break;
    case Schaltaktion::Heizung:
        HeizungEinschalten(*su);
        break;
    case Schaltaktion::G1:
        G1SpannungEinschalten(*su);
        break;
    case Schaltaktion::G2:
        G2SpannungEinschalten(*su);
        break;
    case Schaltaktion::G3:
        G3SpannungEinschalten(*su);
        break;
    case Schaltaktion::Anode:
        AnodenspannungEinschalten(*su);
        break;
    case Schaltaktion::GeregeltAus:
        GeregeltAbschalten(*su);
        break;
    case Schaltaktion::AllesAusserHeizungAus:
        AllesAusserHeizungAus(*su);
        break;
    case Schaltaktion::StabiZuenden:
        StabiZuenden(*su);
        break;
    case Schaltaktion::WechselspannungsheizungSimulieren:
        WechselspannungsheizungSimulieren(*su);
        break;
    }
}
