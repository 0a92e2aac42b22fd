#include "tester/pruefverfahren/laufwache.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "platform/programmtakt.h"
#include "platform/seriellport.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/pruefverfahren/pruefumgebung.h"

Laufwache::~Laufwache()
{
    sperreLoesen();
}

void Laufwache::beginnen(const char *verfahren)
{
    const VerbindungsZustand &v = verbindung();
    sperreLoesen();
    m_lauf.reset();
    m_lauf.emplace(verfahren, true);
    m_laeuft = true;
    m_abgewiesenBeendet = false;
    m_grund = Grund::Keiner;
    m_abbruchcode = 0;
    m_grundGeloggt = false;
    m_testmodus = v.testmodus;
    m_ueberstrom = v.ueberstromMeldungen;
    m_neustart = v.neustartMeldungen;
    m_ausfaelle = v.verbindungsAusfaelle;
}

bool Laufwache::pruefen(PruefUmgebung *umgebung)
{
    if (!m_laeuft)
        return true;
    const VerbindungsZustand &v = verbindung();
    // The tester's own reports become the abort code they stand for, so that every wait
    // and procedure around this run (the warm-up window, a step wait) sees them too.
    const auto code = [&v](int abbruchcode) {
        if (Abbruchcode() >= 0)
            AbbruchSetzen(abbruchcode);
    };
    Grund g = Grund::Keiner;
    if (ProgrammEndet()) {
        g = Grund::Programm;
    } else if (!m_testmodus
               && (v.verbindungsAusfaelle != m_ausfaelle || v.testmodus || (v.port && v.port->verloren()))) {
        g = Grund::Port;
        code(Abbruch::kSchnittstelleInaktiv);
    } else if (v.neustartMeldungen != m_neustart || Abbruchcode() == Abbruch::kNeustartProzessor) {
        g = Grund::Neustart;
        code(Abbruch::kNeustartProzessor);
    } else if (v.ueberstromMeldungen != m_ueberstrom) {
        g = Grund::Ueberstrom;
        code(Abbruch::kVersorgung);
    } else if (Abbruchcode() < 0) {
        g = Grund::Abbruch;
    }
    if (g == Grund::Keiner)
        return false;
    m_abbruchcode = Abbruchcode();
    m_grundGeloggt = LaufGrundGeloggt();
    beenden(g);
    if (umgebung && durchFehler() && !m_grundGeloggt)
        umgebung->fehler(grundText());
    return true;
}

void Laufwache::beenden(Grund grund)
{
    if (m_grund == Grund::Keiner)
        m_grund = grund;
    if (!m_laeuft)
        return;
    m_laeuft = false;
    for (ProgrammTakt *t : m_takte)
        if (t)
            t->stop();
    RegelungenAus();
    m_lauf.reset();
    if (m_abschnitte > 0 && !m_sperrt) {
        m_sperrt = true;
        LaufSperreHalten();
    }
}

bool Laufwache::durchFehler() const
{
    switch (m_grund) {
    case Grund::Abbruch:
    case Grund::Ueberstrom:
    case Grund::Neustart:
    case Grund::Port:
        return true;
    default:
        return false;
    }
}

QString Laufwache::grundText() const
{
    switch (m_grund) {
    case Grund::Ueberstrom: return AbbruchGrundText(Abbruch::kVersorgung);
    case Grund::Neustart: return AbbruchGrundText(Abbruch::kNeustartProzessor);
    case Grund::Port:
        return AbbruchGrundText(m_abbruchcode == Abbruch::kSchreibfehler ? Abbruch::kSchreibfehler
                                                                         : Abbruch::kSchnittstelleInaktiv);
    case Grund::Abbruch: return AbbruchGrundText(m_abbruchcode < 0 ? m_abbruchcode : Abbruch::kBediener);
    default: return {};
    }
}

void Laufwache::sperreLoesen()
{
    if (!m_sperrt)
        return;
    m_sperrt = false;
    LaufSperreLoesen();
}

void Laufwache::abschnittEnde()
{
    if (--m_abschnitte <= 0) {
        m_abschnitte = 0;
        // A handler that ran on after the end (the start, ended by a report inside it) may
        // have enabled a regulation after beenden(): it goes off with the handler.
        if (m_sperrt)
            RegelungenAus();
        sperreLoesen();
    }
}

Laufwache::Abschnitt::Abschnitt(Laufwache &w) : m_w(w)
{
    ++m_w.m_abschnitte;
}

Laufwache::Abschnitt::~Abschnitt()
{
    m_w.abschnittEnde();
}

Laufwache::Takt::Takt(Laufwache &w) : m_w(w), m_frei(!w.m_imTakt)
{
    if (!m_frei) {
        // The tick holding the stack may wait long (a modal box opened in its wait): the
        // rule is checked here too, and a reason found ends the run with the supplies off
        // now. The link cancels the held tick's send; the run's lock keeps what that tick
        // still asks for off the line; its end follows in ~Takt.
        if (m_w.m_endeNachAbweisung && m_w.m_laeuft && m_w.pruefen()) {
            m_w.m_abgewiesenBeendet = true;
            MidiSenden(Protokoll::kAllesAus, 0);
        }
        return;
    }
    m_w.m_imTakt = true;
    ++m_w.m_abschnitte;
}

Laufwache::Takt::~Takt()
{
    if (!m_frei)
        return;
    m_w.m_imTakt = false;
    m_w.abschnittEnde();
    if (m_w.m_abgewiesenBeendet) {
        m_w.m_abgewiesenBeendet = false;
        if (m_w.m_endeNachAbweisung)
            m_w.m_endeNachAbweisung();
    }
}
