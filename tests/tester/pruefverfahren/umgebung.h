#pragma once
// The main window as a test procedure sees it, in memory (PruefUmgebung): log and tabs are
// plain data, the grids are the measurement model's tables; each switching of the core
// (Schalten) is recorded, after it `messen` computes the measured values and
// `nachSchalten` may set an abort code.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/roehrenmodell.h"
#include "tester/core/schalten.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

inline const QStringList kTests = {"Röhrenart", "Faden",  "Emission",   "Steilheit", "Durchgr.A", "RInnen", "Vakuum", "Kennl. G",
                            "Kennl. A",  "Kennl. G2", "Durchgr.G2", "Nixie",   "Stabi",     "ZDiode", "Manuell", "ManuellR",
                            "KathIso",   "SperrDiode", "Dekatron", "Thyratron", "SposG1",   "T_Schluss", "T_Zeitverl", "Test10"};

// The main window as the run sees it, in memory. Each switching call is recorded and the
// measured values are then computed by `messen` from the tube data and the set values. The
// tables, memos and chosen systems are the measurement model's (reset with the others).
class Umgebung : public PruefUmgebung {
public:
    ModellGrid &daten = messmodell().roehrenDaten();
    ModellGrid &ergebnis = messmodell().emission();
    ModellGrid &test = messmodell().test();
    QStringList log;          // "!" in front of error-style lines
    QStringList aufrufe;
    bool gesperrt = false;
    std::function<void()> messen = [] {};
    std::function<void()> aufwaermen = [] { verbindungIntern().abbruchcode = 1; };
    // Called after every switching: name of the action; may set an abort code.
    std::function<void(const QString &)> nachSchalten = [](const QString &) {};

    Umgebung()
    {
        test.setRowCount(std::max(test.rowCount(), kTestZeilen));
        for (int c = 0; c < kTests.size(); ++c)
            test.setCell(c, 0, kTests[c]);
        EmissionBezeichnen(ergebnis);
        // The link's own lines (the all-off command) come into the same log.
        verbindungsHooks().meldung = [this](const QString &z) { log << z; };
        verbindungsHooks().letzteMeldung = [this] { return log.isEmpty() ? QString() : log.last(); };
        SchaltenUmleiten([this](Schaltaktion a) { schaltaktion(a); });
    }
    ~Umgebung() override
    {
        SchaltenUmleiten({});
        verbindungsHooks() = {};
    }

    // One system type row of the test grid; erlaubt lists the allowed tests. As the
    // program's start-up, the row's name stands in each system-type table.
    void art(int zeile, const QString &name, const QStringList &erlaubt)
    {
        for (Messmodell::Tabelle t : {Messmodell::PinCheck, Messmodell::PinSchiene, Messmodell::NameSchiene,
                                      Messmodell::Test, Messmodell::FreiePins}) {
            ModellGrid &g = messmodell().tabelle(t);
            g.setRowCount(std::max(g.rowCount(), std::max(kTestZeilen, zeile + 1)));
            g.setCell(0, zeile, name);
        }
        for (int c = 1; c < kTests.size(); ++c)
            test.setCell(c, zeile, erlaubt.contains(kTests[c]) ? QStringLiteral("ja") : QStringLiteral("nein"));
    }
    void system(int s, const QString &art, const QStringList &pins, double ua, double ug1, double ug2, double ia,
                double ig2)
    {
        daten.setCell(s, 1, art);
        for (int p = 0; p < 10; ++p)
            daten.setCell(s, p + 4, p < pins.size() ? pins[p] : QString());
        daten.setCell(s, 23, ZahlAllgemein(ua));
        daten.setCell(s, 24, ZahlAllgemein(ug1));
        daten.setCell(s, 25, ZahlAllgemein(ug2));
        daten.setCell(s, 26, QStringLiteral("0"));
        daten.setCell(s, 27, ZahlAllgemein(ia));
        daten.setCell(s, 28, ZahlAllgemein(ig2));
    }
    // A pentode (pins K|G1||F1|F2||A|G2|G3, 170 V / -2 V / 170 V, 10 mA / 2.5 mA) in system
    // s, the other systems "-".
    void pentode(int s = 1)
    {
        art(1, QStringLiteral("Pentode"), {"Emission", "Steilheit", "Vakuum"});
        system(s, QStringLiteral("Pentode"), {"K", "G1", "", "F1", "F2", "", "A", "G2", "G3"}, 170, -2, 170, 10, 2.5);
        for (int t = 1; t <= 3; ++t)
            if (t != s)
                daten.setCell(t, 1, QStringLiteral("-"));
    }
    // A pentode law in test form: Ia grows by 5 mA per volt of grid, with the anode and G2.
    void pentodenGesetz()
    {
        messen = [] {
            VerbindungsZustand &v = verbindungIntern();
            const RoehrenDaten &r = roehre();
            v.uh = r.uh;
            v.ih = r.ih * 1000.0;
            v.ua = v.sollUa;
            v.ug2 = v.sollUg2;
            v.ug1 = std::fabs(v.sollUg1);
            v.ia = std::max(0.0, 10.0 + 5.0 * (v.sollUg1 + 2.0)) * (v.sollUa / 170.0);
            v.ig2 = v.ia / 4.0;
        };
    }
    // The over-current abort code once, after the first switching of that name ("warten":
    // the warm-up window ends with it).
    void ueberstromNach(const QString &name)
    {
        auto einmal = std::make_shared<bool>(true);
        nachSchalten = [name, einmal](const QString &aufruf) {
            if (aufruf == name && *einmal) {
                verbindungIntern().abbruchcode = Abbruch::kVersorgung;
                *einmal = false;
            }
        };
        if (name == QLatin1String("warten"))
            aufwaermen = [] { verbindungIntern().abbruchcode = Abbruch::kVersorgung; };
    }
    // The all-off command reached the tester after the line holding text.
    bool allesAusNach(const QString &text) const
    {
        const int i = index(text);
        if (i < 0)
            return false;
        for (int k = i + 1; k < log.size(); ++k)
            if (log[k] == Meldungstext(702))
                return true;
        return false;
    }
    int anzahl(const QString &aufruf) const { return static_cast<int>(aufrufe.count(aufruf)); }
    bool enthaelt(const QString &text) const
    {
        for (const QString &z : log)
            if (z.contains(text))
                return true;
        return false;
    }
    int index(const QString &text) const
    {
        for (int i = 0; i < log.size(); ++i)
            if (log[i].contains(text))
                return i;
        return -1;
    }

    void stil(MeldungStilArt a) override { m_stil = a; }
    void meldung(const QString &z) override { log << (m_stil == MeldungStilArt::Fehler ? QStringLiteral("!") + z : z); }
    void logLeeren() override { log.clear(); }
    void seiteZeigen(const QString &tab) override { aufrufe << QStringLiteral("seite ") + tab; }
    void bemerkungFokussieren() override {}
    void tastenSperren() override { gesperrt = true; }
    void tastenFreigeben() override { gesperrt = false; }

    // The core's switching, recorded by name instead of sent.
    void schaltaktion(Schaltaktion a)
    {
        switch (a) {
        case Schaltaktion::SockelBelegung:
            schalten(QStringLiteral("sockel%1").arg(roehre().aktuellesSystem));
            break;
        case Schaltaktion::Heizung:
            verbindungIntern().sollUh = roehre().uh;
            schalten(roehre().uh > 0.0 ? QStringLiteral("heizung") : QStringLiteral("heizung aus"));
            break;
        case Schaltaktion::G1:
            verbindungIntern().sollUg1 = -std::fabs(roehre().ug1);
            schalten(QStringLiteral("g1"));
            break;
        case Schaltaktion::G2:
            verbindungIntern().sollUg2 = roehre().ug2;
            schalten(QStringLiteral("g2"));
            break;
        case Schaltaktion::G3:
            schalten(QStringLiteral("g3"));
            break;
        case Schaltaktion::Anode:
            verbindungIntern().sollUa = roehre().ua;
            schalten(QStringLiteral("anode"));
            break;
        case Schaltaktion::GeregeltAus:
            schalten(QStringLiteral("geregelt aus"));
            break;
        case Schaltaktion::AllesAusserHeizungAus:
            verbindungIntern().allesAusserHeizungAus = true;
            schalten(QStringLiteral("ausser heizung"));
            break;
        case Schaltaktion::StabiZuenden:
            schalten(QStringLiteral("zuenden"));
            break;
        case Schaltaktion::WechselspannungsheizungSimulieren:
            break;
        }
    }
    void roehrenDatenPruefen() override
    {
        RoehrenDaten &r = roehre();
        GridToGlobal();
        r.pruefErgebnis = 0;
        r.hatG1 = r.hatG2 = 0;
        for (int p = 4; p <= 13; ++p) {
            r.hatG1 |= daten.cell(r.aktuellesSystem, p) == QLatin1String("G1") ? 1 : 0;
            r.hatG2 |= daten.cell(r.aktuellesSystem, p) == QLatin1String("G2") ? 1 : 0;
        }
    }
    void schnellheizungTimer(bool an) override { timerAn = an; }
    bool timerAn = false;
    void aufwaermFensterZeigen() override
    {
        aufrufe << QStringLiteral("warten");
        aufwaermen();
    }
    void erweiterteAnzeigeMaxima(int ik, int pa, int pg2, int ph) override
    {
        maxima = {ik, pa, pg2, ph};
    }
    std::array<int, 4> maxima{};

private:
    // The system-type rows the procedures' tests use.
    static constexpr int kTestZeilen = 12;
    void schalten(const QString &name)
    {
        aufrufe << name;
        messen();
        nachSchalten(name);
    }
    MeldungStilArt m_stil = MeldungStilArt::Normal;
};
