#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

struct LaufZustand {
    int tiefe = 0;                 // SchaltLauf objects alive
    int meldung = 0;               // the report's code that holds the run (0 none)
    bool abgeschaltet = false;     // the rule switched the tester off for it
    bool sperrt = false;           // holds verbindung().laufSperre until the run's end
    int jePunkt = 0;               // UeberstromJePunkt objects alive
    bool punktMitMeldung = false;  // the sweep's current point had a report
    bool vorigerMitMeldung = false;
    int abschluss = 0;             // Abschlussarbeit objects alive
    bool bedienerStopp = false;    // the operator's stop (-1) was written during the run
    int eigeneTakte = 0;           // runs of live windows alive (they end at their tick)
};

LaufZustand &lauf()
{
    static LaufZustand z;
    return z;
}

void loggen(const QString &zeile)
{
    VerbindungsZustand &v = verbindung();
    if (v.hooks.meldung)
        v.hooks.meldung(zeile);
    else
        v.meldungen.append(zeile);
}

// The reason that ended a run is an error line, whatever style the procedure left in force.
void grundLoggen(const QString &zeile)
{
    if (MeldungsLog *log = meldungsLog())
        log->MeldungStilFehler();
    loggen(zeile);
}

} // namespace

int Abbruchcode()
{
    const LaufZustand &l = lauf();
    return l.meldung != 0 ? l.meldung : verbindung().abbruchcode;
}

void AbbruchSetzen(int code)
{
    LaufZustand &l = lauf();
    if (l.meldung != 0 && code >= 0)
        return;
    verbindung().abbruchcode = code;
    l.bedienerStopp = l.tiefe > 0 && code == Abbruch::kBediener;
}

bool LaufGestoppt()
{
    const LaufZustand &l = lauf();
    return l.tiefe > 0 && l.bedienerStopp && verbindung().abbruchcode == Abbruch::kBediener;
}

void TesterMeldungAbbruch(int code)
{
    LaufZustand &l = lauf();
    VerbindungsZustand &v = verbindung();
    if (code == Abbruch::kVersorgung) {
        // The curve sweep waits a single report out itself; the same on the next point ends it.
        if (l.jePunkt > 0 && !l.vorigerMitMeldung) {
            l.punktMitMeldung = true;
            return;
        }
        if (v.abbruchcode >= 0)
            v.abbruchcode = code;
    } else {
        v.abbruchcode = code;
    }
    if (l.tiefe > 0 && l.meldung == 0) {
        l.meldung = code;
        WartenWecken();
    }
}

int LaufMeldung()
{
    return lauf().meldung;
}

bool LaufAktiv()
{
    return lauf().tiefe > 0;
}

bool LaufBeendet()
{
    return ProgrammEndet() || lauf().abgeschaltet;
}

bool LaufGrundGeloggt()
{
    const LaufZustand &l = lauf();
    return l.abgeschaltet && l.meldung != 0;
}

Abschlussarbeit::Abschlussarbeit()
{
    ++lauf().abschluss;
}

Abschlussarbeit::~Abschlussarbeit()
{
    --lauf().abschluss;
    // What waited behind the shut-down sees the program's end now.
    WartenWecken();
}

QString AbbruchGrundText(int code)
{
    int text = 0;
    switch (code) {
    case 0: return {};
    case -2: text = 127; break;                        // "... wegen Zeitüberschreitung!"
    case Abbruch::kVersorgung:
    case Abbruch::kMaxStromKennlinie: text = 128; break; // "... wegen Stromüberschreitung!"
    case Abbruch::kStabiNichtGezuendet: text = 123; break;
    default: text = Abbruch::meldungstextNummer(code); break;
    }
    return Meldungstext(text != 0 ? text : 126);
}

const std::vector<const char *> &SchaltendeVerfahren()
{
    static const std::vector<const char *> namen = {
        "StatischeMessung",
        "Schnelltest",
        "Stapel",
        "Heizfadendurchgang",
        "KurzschlussKalt",
        "KurzschlussWarm",
        "Kennlinien",
        "PinRelais",
        "I2CTest",
        // The live windows (their Laufwache runs the procedure by the window's class).
        "TfrmManuell",
        "TfrmManuellVorwiderstand",
        "TfrmLeistungstester",
        "TfrmLeistungstester2",
        "TfrmValdrixStabi",
        "TfrmValdrixZDiode",
        "TfrmValdrixNixie",
        "TfrmValdrixZaehlroehren",
        "TfrmZeitverlauf",
        "TfrmRegenerieren",
        "TfrmSpannungenSenden",
        "TfrmValdrix_Zudadidavoriz",
        "TfrmKennlinienAuswerten",
        "TfrmAbgleichassistent",
    };
    return namen;
}

SchaltLauf::SchaltLauf(const char *name, bool eigeneTakte) : m_eigeneTakte(eigeneTakte)
{
    const std::vector<const char *> &namen = SchaltendeVerfahren();
    Q_ASSERT(std::any_of(namen.begin(), namen.end(), [name](const char *n) { return std::strcmp(n, name) == 0; }));
    (void)namen;
    (void)name;
    if (lauf().tiefe++ == 0)
        WarteRegelSetzen(LaufRegelPruefen);
    if (m_eigeneTakte)
        ++lauf().eigeneTakte;
}

SchaltLauf::~SchaltLauf()
{
    LaufZustand &l = lauf();
    if (m_eigeneTakte && l.eigeneTakte > 0)
        --l.eigeneTakte;
    if (--l.tiefe > 0)
        return;
    l.tiefe = 0;
    // The run's end keeps the report's code for whatever reads it after the run.
    if (l.meldung != 0)
        verbindung().abbruchcode = l.meldung;
    if (l.sperrt) {
        VerbindungsZustand &v = verbindung();
        if (v.laufSperre > 0)
            --v.laufSperre;
        // What the procedure enabled after the switch-off stays off.
        RegelungenAus();
    }
    l = LaufZustand{};
}

UeberstromJePunkt::UeberstromJePunkt()
{
    LaufZustand &l = lauf();
    if (l.jePunkt++ == 0)
        l.punktMitMeldung = l.vorigerMitMeldung = false;
}

UeberstromJePunkt::~UeberstromJePunkt()
{
    LaufZustand &l = lauf();
    if (--l.jePunkt <= 0) {
        l.jePunkt = 0;
        l.punktMitMeldung = l.vorigerMitMeldung = false;
    }
}

void UeberstromJePunkt::neuerPunkt()
{
    LaufZustand &l = lauf();
    l.vorigerMitMeldung = l.punktMitMeldung;
    l.punktMitMeldung = false;
}

bool LaufRegelPruefen()
{
    LaufZustand &l = lauf();
    if (l.tiefe == 0 || l.abschluss > 0)
        return false;
    // The tester is off once the program ends: a procedure runs to its end at once.
    if (ProgrammEndet())
        return true;
    if (l.meldung == 0)
        return false;
    if (!l.abgeschaltet) {
        // The first wait after the report: the tester goes off now, and until the run's end
        // nothing but switch-offs and values of 0 goes out.
        l.abgeschaltet = true;
        grundLoggen(AbbruchGrundText(l.meldung));
        if (!l.sperrt) {
            l.sperrt = true;
            ++verbindung().laufSperre;
        }
        RegelungenAus();
        MidiSenden(Protokoll::kAllesAus, 0);
    }
    // A live window's run ends at its next tick or check, which a wait must let come.
    return l.eigeneTakte == 0;
}
