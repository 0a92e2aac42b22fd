#include "tester/special/regenerierlauf.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/stringgrid.h"
#include "tester/core/messmodell.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialhilfen.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using namespace Regenerierung;

namespace {

// The wait of one pass of the run loop (program ms): windows, timers and keys run in it.
constexpr int kRegenerierDurchlaufMs = 50;

QString regText(int n)
{
    return Meldungstext(n);
}

bool regUeberstromMerker()
{
    const UeberwachungsZustand &u = ueberwachung();
    return u.stoerungH == 1 || u.stoerungA == 1 || u.stoerungG2 == 1;
}

} // namespace

RegenerierLauf::RegenerierLauf(StringGrid &tabelle, QObject *parent) : QObject(parent), m_tabelle(tabelle)
{
    tmrRegenerierSekunden = new ProgrammTakt(1000, this);
    tmrRegenerierSekunden->setObjectName(QStringLiteral("tmrRegenerierSekunden"));
    tmrRegenerierAnzeige = new ProgrammTakt(100, this);
    tmrRegenerierAnzeige->setObjectName(QStringLiteral("tmrRegenerierAnzeige"));
    tmrSenden = new ProgrammTakt(100, this);
    tmrSenden->setObjectName(QStringLiteral("tmrSenden"));
    tmrStrombegrenzung = new ProgrammTakt(120, this);
    tmrStrombegrenzung->setObjectName(QStringLiteral("tmrStrombegrenzung"));
    connect(tmrRegenerierSekunden, &ProgrammTakt::timeout, this, &RegenerierLauf::sekundenTakt);
    connect(tmrRegenerierAnzeige, &ProgrammTakt::timeout, this, &RegenerierLauf::anzeigeTakt);
    connect(tmrSenden, &ProgrammTakt::timeout, this, &RegenerierLauf::sendeTakt);
    connect(tmrStrombegrenzung, &ProgrammTakt::timeout, this, &RegenerierLauf::strombegrenzungsTakt);
    m_wache.takteSetzen({tmrRegenerierSekunden, tmrRegenerierAnzeige, tmrSenden, tmrStrombegrenzung});
}

RegenerierLauf::~RegenerierLauf() = default;

void RegenerierLauf::logZeile(const QString &zeile, bool fehler)
{
    if (MeldungsLog *log = meldungsLog()) {
        if (fehler)
            log->MeldungStilFehler();
        else
            log->MeldungStilNormal();
        log->Meldung(zeile);
    } else {
        MeldungOhneLogMerken(zeile);
    }
}

QString RegenerierLauf::stufenzelle(int spalte) const
{
    const int s = regenerierung().regenerierstufe;
    return s >= 1 && s <= kStufen ? m_tabelle.cell(spalte, s) : QString();
}

void RegenerierLauf::zelleLeeren(int spalte, int stufe)
{
    m_schreibt = true;
    m_tabelle.setCell(spalte, stufe, QString());
    m_schreibt = false;
}

// ---- Run ---------------------------------------------------------------------------------------

void RegenerierLauf::starten()
{
    if (m_laeuft)
        return;
    vorbereiten();
    laufen();
}

void RegenerierLauf::vorbereiten()
{
    tmrRegenerierAnzeige->start();
    stufenbeginnVorbereiten(m_tabelle, regenerierung().stufenbeginn);
}

// Frees the grid pin, then puts it on ground ("0"), on the G2 card ("G") or leaves it open,
// with the log line of each.
void RegenerierLauf::g1Beschalten(int pin, const QString &gitter, int text0, int textG, int textOffen, bool offenSenden)
{
    if (gitter == QLatin1String("0")) {
        MidiSenden(pin, 2);
        logZeile(regText(text0));
    } else if (gitter == QLatin1String("G")) {
        MidiSenden(pin, 16);
        logZeile(regText(textG));
    } else {
        if (offenSenden)
            MidiSenden(pin, 0);
        logZeile(regText(textOffen));
    }
}

void RegenerierLauf::laufen()
{
    if (m_laeuft)
        return;
    RegenerierZustand &z = regenerierung();
    SchaltUmgebung *su = schaltUmgebung();
    m_laeuft = true;
    Laufwache::Abschnitt abschnitt(m_wache);
    const VerbindungsZustand &vb = verbindung();
    RoehrenDaten &r = roehre();
    SchaltZustand &sz = schaltung();
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmRegenerieren");
    const double uhVorher = r.uh;
    const double uaVorher = r.ua;
    r.ua = r.ug2 = r.ug1 = r.ug3 = r.uh = 0.0;
    ueberwachung().messungLaeuft = 1;
    sz.regelungH = 0;
    sz.regelungA = 0;
    sz.regelungG2 = 0;
    z.stufeUaGesetzt = 0;
    z.stufeUg1Gesetzt = 0;
    spannungenUebernehmen();
    tmrSenden->stop();
    tmrStrombegrenzung->stop();
    z.gesamtzeit = 0;
    z.stufenzeit = 1;
    z.regenerierstufe = 0;
    z.anzeigetakt = 0;
    z.stufendauer = 0;
    m_bedingungIa = 0.0;
    m_bedingungDann.clear();
    bool endmeldung = false;
    emit chartVorbereiten();

    emit meldung(regText(369));
    MidiSenden(Protokoll::kAllesAus, 0);
    // Socket wiring of the current system for regeneration.
    m_g1Pin = 0;
    m_system = std::clamp(r.aktuellesSystem, 1, 3);
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = su ? messmodell().roehrenDaten().cell(m_system, 3 + pin) : QString();
        if (f == QLatin1String("F1") || f == QLatin1String("K") || f == QLatin1String("S") || f == QLatin1String("G5")
            || f == QLatin1String("G3"))
            MidiSenden(pin, 2);
        else if (f == QLatin1String("F2"))
            MidiSenden(pin, 8);
        else if (f == QLatin1String("A") || f == QLatin1String("G2") || f == QLatin1String("G4"))
            MidiSenden(pin, 32);
        else if (f == QLatin1String("G1"))
            m_g1Pin = pin;
    }
    WartenMs(geraet().delayRelais);
    QCoreApplication::processEvents();
    if (m_wache.pruefen(HauptUmgebung()))
        z.regenerierstufe = -1;

    // The limits of stage 1 go through the texts the window's limit fields show.
    const QString grenzeA = grenzeGilt(m_tabelle.cell(kDann, 1)) ? ZahlAllgemein(zahl(m_tabelle.cell(kWennIa, 1)))
                                                                  : QStringLiteral("9999");
    const QString grenzeG = ZahlAllgemein(zahl(m_tabelle.cell(kMaxIg, 1)));
    emit grenzenGesetzt(grenzeA, grenzeG);
    z.maxRegenerierstromA = zahl(grenzeA);
    if (z.maxRegenerierstromA == 0.0)
        z.maxRegenerierstromA = 99999.0;
    z.maxRegenerierstromG = zahl(grenzeG);
    if (z.maxRegenerierstromG == 0.0)
        z.maxRegenerierstromG = 99.0;

    emit meldung(regText(370));
    sz.softstartUnterdrueckt = 0;
    z.stufeUh = zahl(m_tabelle.cell(kUhVolt, 1));
    if (m_nachregeln)
        sz.regelungH = 1;
    QCoreApplication::processEvents();
    emit meldung(regText(371));

    if (m_wache.laeuft())
        tmrRegenerierSekunden->start();
    z.stufeUaGesetzt = 0;
    z.stufeUa = zahl(m_tabelle.cell(kUa, 1));
    z.stufeUaGesetzt = 1;
    z.stufeUg1Gesetzt = 0;
    z.stufeUg1 = zahl(m_tabelle.cell(kUg1, 1));
    z.stufeUg1Gesetzt = 1;
    if (m_wache.laeuft()) {
        tmrStrombegrenzung->start();
        tmrSenden->start();
    }
    spannungenUebernehmen();
    // The all-off above left the tester at 0 and the tube data's voltages were cleared:
    // every slider goes out again, also one that stands where the previous run left it.
    erneutSenden(kSchieberG1);
    erneutSenden(kSchieberA);
    erneutSenden(kSchieberH);
    if (r.hatG1 == 1 && m_g1Pin != 0 && z.regenerierstufe == 0)
        g1Beschalten(m_g1Pin, m_tabelle.cell(kGitter, 1), 378, 379, 380, true);
    if (z.regenerierstufe < 0) {
        // The start was aborted while the socket was wired.
        z.regenerierstufe = 0;
        endmeldung = true;
    } else {
        for (;;) {
            emit gesamtzeit(z.gesamtzeit);
            WartenMs(kRegenerierDurchlaufMs);
            // Stopped or closed meanwhile, or a reason of the shared rule: no stage begins.
            if (!m_wache.laeuft() || m_wache.pruefen(HauptUmgebung())) {
                endmeldung = m_wache.durchFehler();
                z.regenerierstufe = 0;
                break;
            }
            if (z.stufenzeit >= z.stufendauer) {
                ++z.regenerierstufe;
                z.stufenzeit = 0;
                tmrSenden->stop();
                tmrStrombegrenzung->stop();
                if (z.regenerierstufe > kStufen)
                    z.regenerierstufe = 0;
                else
                    stufeBeginnen(z.regenerierstufe);
            }
            if (z.anzeigetakt > 9) {
                z.anzeigetakt = 0;
                emit chartPunkt(z.gesamtzeit, vb.ia);
            }
            if (m_bedingungIa != 0.0 && vb.ia > m_bedingungIa && z.regenerierstufe != 0) {
                if (m_bedingungDann == QLatin1String("next step")) {
                    z.stufenzeit = 999999999;
                } else if (m_bedingungDann == QLatin1String("stop")) {
                    endmeldung = false;
                    z.regenerierstufe = 0;
                } else if (m_bedingungDann == QLatin1String("goto")) {
                    const int ziel = ganzeZahl(stufenzelle(kZiel));
                    if (ziel > 0 && ziel < 21) {
                        z.stufenzeit = 999999999;
                        z.regenerierstufe = ziel - 1;
                    }
                }
            }
            if (regUeberstromMerker()) {
                endmeldung = true;
                z.regenerierstufe = 0;
            }
            if (m_wache.pruefen(HauptUmgebung())) {
                endmeldung = m_wache.durchFehler();
                z.regenerierstufe = 0;
            }
            if (z.regenerierstufe == 0)
                break;
        }
    }

    // End of the run.
    m_wache.beenden(Laufwache::Grund::Fertig);
    emit meldung(m_wache.durchFehler() ? m_wache.grundText() : regText(373));
    for (ProgrammTakt *t : {tmrRegenerierSekunden, tmrStrombegrenzung, tmrSenden, tmrRegenerierAnzeige})
        t->stop();
    sz.regelungH = 0;
    sz.softstartUnterdrueckt = 0;
    z.stufeUaGesetzt = 0;
    z.stufeUg1Gesetzt = 0;
    stoppen();
    MidiSenden(Protokoll::kAllesAus, 0);
    r.uh = uhVorher;
    r.ua = uaVorher;
    m_laeuft = false;
    // The over-current line only for an over-current end; any other reason has been logged
    // by the check that found it.
    const bool ueberstromEnde = !m_wache.durchFehler() || m_wache.grund() == Laufwache::Grund::Ueberstrom
                                || Abbruchcode() == Abbruch::kVersorgung;
    if (endmeldung && ueberstromEnde)
        logZeile(regText(367), true);
}

void RegenerierLauf::stufeBeginnen(int s)
{
    RegenerierZustand &z = regenerierung();
    SchaltZustand &sz = schaltung();
    RoehrenDaten &r = roehre();
    SchaltUmgebung *su = schaltUmgebung();
    if (s > 1)
        stufenbeginnFortschreiben(m_tabelle, s, z.gesamtzeit, z.stufenbeginn);
    emit stufeGewaehlt(s);
    emit meldung(regText(372) + QString::number(s));
    logZeile(regText(381) + QString::number(s));
    QCoreApplication::processEvents();
    z.stufendauer = ganzeZahl(m_tabelle.cell(kZeit, s));
    const QString dann = m_tabelle.cell(kDann, s);
    z.maxRegenerierstromA = 9999.0;
    if (grenzeGilt(dann))
        z.maxRegenerierstromA = zahl(m_tabelle.cell(kWennIa, s));
    if (z.maxRegenerierstromA == 0.0)
        z.maxRegenerierstromA = 9999.0;
    z.maxRegenerierstromG = zahl(m_tabelle.cell(kMaxIg, s));
    if (z.maxRegenerierstromG == 0.0)
        z.maxRegenerierstromG = 99.0;
    sz.regelungH = 0;
    sz.softstartUnterdrueckt = 1;
    z.stufeUh = zahl(m_tabelle.cell(kUhVolt, s));
    if (m_nachregeln)
        sz.regelungH = 1;
    // A voltage cell holds the stage's value; "-" is cleared and, like an empty cell,
    // carries the value of the stage before.
    const auto uebernehmen = [&](int spalte, double &wert, unsigned char &gesetzt) {
        QString zelle = m_tabelle.cell(spalte, s);
        if (zelle.trimmed() == QLatin1String("-")) {
            zelleLeeren(spalte, s);
            zelle.clear();
        }
        if (!zelle.trimmed().isEmpty()) {
            gesetzt = 0;
            wert = zahl(zelle);
            gesetzt = 1;
        }
    };
    uebernehmen(kUg1, z.stufeUg1, z.stufeUg1Gesetzt);
    uebernehmen(kUa, z.stufeUa, z.stufeUaGesetzt);
    if (r.hatG1 == 1 && su) {
        QList<int> g1Pins;
        for (int pin = 1; pin <= 10; ++pin)
            if (messmodell().roehrenDaten().cell(m_system, 3 + pin) == QLatin1String("G1")) {
                g1Pins << pin;
                MidiSenden(pin, 0);
            }
        for (int pin : g1Pins)
            g1Beschalten(pin, m_tabelle.cell(kGitter, s), 382, 383, 384, false);
        m_bedingungIa = zahl(m_tabelle.cell(kWennIa, s));
        m_bedingungDann = dann;
    }
    spannungenUebernehmen();
    if (m_wache.laeuft()) {
        tmrStrombegrenzung->start();
        tmrSenden->start();
    }
    emit stufeBegonnen(s);
}

void RegenerierLauf::stoppen()
{
    m_wache.beenden(Laufwache::Grund::Stopp);
    RegenerierZustand &z = regenerierung();
    for (ProgrammTakt *t : {tmrRegenerierSekunden, tmrStrombegrenzung, tmrSenden, tmrRegenerierAnzeige})
        t->stop();
    MidiSenden(Protokoll::kAllesAus, 0);
    WartenMs(200);
    MidiSenden(Protokoll::kAllesAus, 0);
    z.regenerierstufe = 0;
    ueberwachung().messungLaeuft = 0;
    emit gestoppt();
    schaltung().anodeBehalten = 0;
    ErhoehungswertSetzen(0.0);
    z.heizungSenden = z.anodeSenden = z.g1Senden = 0;
}

bool RegenerierLauf::stufeVerlaengern()
{
    RegenerierZustand &z = regenerierung();
    const int s = z.regenerierstufe;
    if (!m_laeuft || s < 1 || s > kStufen)
        return false;
    z.stufendauer += 30;
    m_schreibt = true;
    m_tabelle.setCell(kZeit, s, QString::number(z.stufendauer));
    m_schreibt = false;
    for (int j = s + 1; j <= 6; ++j)
        if (z.stufenbeginn[j] != 0)
            z.stufenbeginn[j] += 30;
    return true;
}

void RegenerierLauf::stufeVor()
{
    RegenerierZustand &z = regenerierung();
    z.stufenzeit = z.stufendauer;
}

void RegenerierLauf::sekundenTakt()
{
    RegenerierZustand &z = regenerierung();
    ++z.gesamtzeit;
    ++z.stufenzeit;
    if (z.pfeilhaltezeit > 0)
        --z.pfeilhaltezeit;
}

void RegenerierLauf::anzeigeTakt()
{
    RegenerierZustand &z = regenerierung();
    ++z.anzeigetakt;
    const double ik = verbindung().ia + verbindung().ig2;
    if (ik > z.kathodenstromAnzeige + 0.05) {
        z.kathodenstromAnzeige = ik;
        emit kathodenstrom(ik, Tendenz::Steigt);
        z.pfeilhaltezeit = 5;
    } else if (ik < z.kathodenstromAnzeige - 0.05) {
        z.kathodenstromAnzeige = ik;
        emit kathodenstrom(ik, Tendenz::Faellt);
        z.pfeilhaltezeit = 5;
    } else if (z.pfeilhaltezeit == 0) {
        emit kathodenstrom(z.kathodenstromAnzeige, Tendenz::Gleich);
    }
}

void RegenerierLauf::sendeTakt()
{
    RegenerierZustand &z = regenerierung();
    SchaltUmgebung *su = schaltUmgebung();
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_wache.laeuft() || z.sendenLaeuft == 1 || !su)
        return;
    // A command below us still waits for its echo: the link would refuse these sends and the
    // pending values would be lost. The next tick sends them.
    if (verbindung().sperre)
        return;
    z.sendenLaeuft = 1;
    SchaltZustand &sz = schaltung();
    if (z.heizungSenden == 1) {
        const int position = z.heizungSendePosition;
        sz.softstartUnterdrueckt = 1;
        HeizungEinschalten(*su);
        sz.softstartUnterdrueckt = 0;
        sz.regelungH = m_nachregeln ? 1 : 0;
        if (z.heizungSendePosition == position)
            z.heizungSenden = 0;
    }
    if (z.anodeSenden == 1) {
        const int position = z.anodeSendePosition;
        sz.anodeBehalten = 1;
        AnodenspannungEinschalten(*su);
        if (z.anodeSendePosition == position)
            z.anodeSenden = 0;
    }
    if (z.g1Senden == 1) {
        const int position = z.g1SendePosition;
        G2SpannungEinschalten(*su);
        if (z.g1SendePosition == position)
            z.g1Senden = 0;
    }
    z.sendenLaeuft = 0;
}

void RegenerierLauf::strombegrenzungsTakt()
{
    RegenerierZustand &z = regenerierung();
    const VerbindungsZustand &vb = verbindung();
    const QString dann = stufenzelle(kDann);
    const bool ueber = z.stufeUaGesetzt == 1 && vb.ia > z.maxRegenerierstromA;
    const auto anodeRunter = [this] {
        for (int i = 0; i < 3; ++i)
            if (m_position[kSchieberA] > 0)
                schieben(kSchieberA, m_position[kSchieberA] - 1);
    };
    if (dann == QLatin1String("Ua-") && ueber) {
        anodeRunter();
    } else if (dann == QLatin1String("Ug1- & Ua-") && ueber) {
        if (roehre().hatG1 == 1 && m_position[kSchieberG1] > 0)
            schieben(kSchieberG1, m_position[kSchieberG1] - 1);
        else
            anodeRunter();
    } else if ((dann == QLatin1String("Uh-") || dann == QLatin1String("Uh--")) && ueber && z.heizungAbsenkSperre == 0) {
        const double neu = std::max(0.0, zahl(m_text[kSchieberH]) - 0.5);
        if (neu <= 0.0) {
            schieben(kSchieberH, 0);
        } else {
            const double fs = m_heizungHoch ? vollHeizungHi() : vollHeizungLo();
            schieben(kSchieberH, static_cast<int>(std::trunc(neu * 255.0 / fs)));
        }
        z.heizungAbsenkSperre = dann == QLatin1String("Uh-") ? 25 : 9;
    }
    if (z.heizungAbsenkSperre > 0)
        --z.heizungAbsenkSperre;
    if (z.stufeUg1Gesetzt == 1 && vb.ig2 > z.maxRegenerierstromG && m_position[kSchieberG1] > 0)
        schieben(kSchieberG1, m_position[kSchieberG1] - 1);
}

// ---- Supplies ------------------------------------------------------------------------------------

void RegenerierLauf::aenderung(Kanal k)
{
    RegenerierZustand &z = regenerierung();
    const GeraeteEinstellungen &g = geraet();
    RoehrenDaten &r = roehre();
    switch (k) {
    case kSchieberH: {
        if (m_nachregeln) {
            m_nachregeln = false;
            emit nachregelnGeaendert(false);
        }
        schaltung().regelungH = 0;
        EinschwingZaehlerSetzen(0, g.nachladenH);
        const double fs = m_heizungHoch ? vollHeizungHi() : vollHeizungLo();
        m_text[kSchieberH] = ZahlAllgemein(m_position[kSchieberH] * fs / 255.0);
        r.uh = zahl(m_text[kSchieberH]);
        z.heizungSendePosition = m_position[kSchieberH];
        z.heizungSenden = 1;
        break;
    }
    case kSchieberA:
        EinschwingZaehlerSetzen(1, g.nachladenA);
        r.ua = z.anodenOffset + m_position[kSchieberA] * vollAnode() / 255.0;
        m_text[kSchieberA] = ZahlAllgemein(r.ua);
        z.anodeSendePosition = m_position[kSchieberA];
        z.anodeSenden = 1;
        break;
    case kSchieberG1:
        EinschwingZaehlerSetzen(3, g.nachladenG2);
        r.ug2 = m_position[kSchieberG1] * vollG2() / 255.0;
        m_text[kSchieberG1] = ZahlAllgemein(r.ug2);
        z.g1SendePosition = m_position[kSchieberG1];
        z.g1Senden = 1;
        break;
    }
    emit schieberGeaendert(k);
}

void RegenerierLauf::schieben(Kanal k, int position)
{
    position = std::clamp(position, 0, 255);
    if (position == m_position[k])
        return;
    m_position[k] = position;
    aenderung(k);
}

void RegenerierLauf::schritt(Kanal k, int richtung)
{
    if (richtung > 0 && m_position[k] < 255)
        schieben(k, m_position[k] + 1);
    else if (richtung < 0 && m_position[k] > 0)
        schieben(k, m_position[k] - 1);
}

void RegenerierLauf::erneutSenden(Kanal k)
{
    aenderung(k);
}

void RegenerierLauf::heizbereichWaehlen(bool hoch)
{
    m_heizungHoch = hoch;
    emit bereichGeaendert();
    schieben(kSchieberH, 0);
    m_text[kSchieberH] = QStringLiteral("0");
    emit schieberGeaendert(kSchieberH);
}

void RegenerierLauf::anodenbereichWaehlen(bool erhoeht)
{
    m_anodeErhoeht = erhoeht;
    emit bereichGeaendert();
    geraet().aErhoehungAb = erhoeht ? 1.0 : 9999.0;
    regenerierung().anodenOffset = erhoeht ? erhoehung() : 0.0;
    schieben(kSchieberA, 0);
    m_text[kSchieberA] = ZahlAllgemein(regenerierung().anodenOffset);
    emit schieberGeaendert(kSchieberA);
}

void RegenerierLauf::nachregelnSetzen(bool an)
{
    m_nachregeln = an;
    emit nachregelnGeaendert(an);
    schaltung().regelungH = an ? 1 : 0;
}

void RegenerierLauf::spannungenUebernehmen()
{
    const RegenerierZustand &z = regenerierung();
    schieben(kSchieberG1, positionG2(z.stufeUg1));
    anodenbereichWaehlen(Regenerierung::anodeErhoeht(z.stufeUa));
    schieben(kSchieberA, positionAnode(z.stufeUa, z.anodenOffset));
    const bool hoch = Regenerierung::heizungHoch(z.stufeUh);
    heizbereichWaehlen(hoch);
    schieben(kSchieberH, positionHeizung(z.stufeUh, hoch));
}

void RegenerierLauf::grundstellung()
{
    for (Kanal k : {kSchieberH, kSchieberA, kSchieberG1}) {
        schieben(k, 0);
        m_text[k] = QStringLiteral("0");
        emit schieberGeaendert(k);
    }
    schaltung().regelungH = 0;
    m_nachregeln = true;
    emit nachregelnGeaendert(true);
}
