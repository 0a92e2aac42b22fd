// The sound test of the static measurement in a batch run (the relay sequences around the
// warm-up window) and the remark it leaves.
#include "tester/pruefverfahren/soundtest.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/statischemessung.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

QString SoundtestZeile(const SoundtestUrteil &u, const SoundtestBeschriftungen &b, QString *urteil)
{
    if (u.ok) {
        if (urteil)
            *urteil = b.ok;
        return b.ok;
    }
    if (urteil)
        *urteil = b.nichtOk;
    // Ticked noise plus the free text "Brummen" gives the not-o.k. caption, then ": Rauschen,
    // Brummen".
    QStringList teile;
    if (u.geraeusche)
        teile << b.geraeusche;
    if (u.rauschen)
        teile << b.rauschen;
    if (u.mikrofonie)
        teile << b.mikrofonie;
    if (!u.sonstiges.isEmpty())
        teile << u.sonstiges;
    return b.nichtOk + QStringLiteral(": ") + teile.join(QStringLiteral(", "));
}

// Scales a negative grid voltage further down and stops at the card's limit. -2 times 1.2 gives
// -2.4; with a limit of 50, -45 gives -50 instead of -54. std::max is right here because both
// values are negative.
double StatischeMessung::soundtestUg1(double ug1, double faktor) const
{
    const double neu = ug1 * faktor;
    const double grenze = geraet().bereichG1.umaxHi;
    // Without a known card maximum the value stays as computed.
    return grenze > 0.0 ? std::max(neu, -grenze) : neu;
}

// Switches the relay in with G2 at zero and G1 more negative, so the tube carries little current
// at that moment, then restores both voltages.
void StatischeMessung::soundtestStarten()
{
    RoehrenDaten &r = roehre();
    if (r.systemart == kDoppeltriode) {
        u.fehler(Meldungstext(973));
        return;
    }
    u.normal(Meldungstext(974));
    MidiSenden16Bit(Protokoll::kG2_16, 0);
    WartenMs(30);
    pruefen();
    const double ug1 = r.ug1;
    g1Setzen(soundtestUg1(r.ug1, 1.2));
    WartenMs(30);
    pruefen();
    g1Setzen(soundtestUg1(r.ug1, 1.2));
    WartenMs(300);
    pruefen();
    // The relay is marked as switched in only if the command returns 0.
    if (MidiSenden(Protokoll::kBereichAnode, 1) == 0)
        pruefung().soundtestRelais = 1;
    WartenMs(300);
    pruefen();
    // The working bias returns before G2, so the screen voltage does not meet the wrong grid
    // voltage.
    g1Setzen(ug1);
    Schalten(Schaltaktion::G2);
    u.stil(MeldungStilArt::Erfolg);
    u.meldung(Meldungstext(977));
    u.stil(MeldungStilArt::Normal);
}

void StatischeMessung::soundtestBeenden()
{
    PruefZustand &p = pruefung();
    RoehrenDaten &r = roehre();
    // Cleared ahead of the abort check, so the early return does not leave it set.
    p.soundtestRelais = 0;
    // An aborted warm-up ends the run with the all-off, which drops the relay too.
    if (Abbruchcode() < 0)
        return;
    const double ug2 = r.ug2;
    MidiSenden16Bit(Protokoll::kG2_16, 0);
    WartenMs(30);
    pruefen();
    const double ug1 = r.ug1;
    // The same protection as on switching in, with a larger factor: -2 becomes -2.6 before the
    // relay drops.
    g1Setzen(soundtestUg1(r.ug1, 1.3));
    WartenMs(300);
    pruefen();
    u.normal(Meldungstext(975));
    MidiSenden(Protokoll::kBereichAnode, 0);
    WartenMs(300);
    pruefen();
    r.ug2 = ug2;
    g1Setzen(ug1);
    Schalten(Schaltaktion::G2);
    WartenMs(500);
    pruefen();
    const QString verzoegerung = p.stapel.edtStapel_Stat_SoundtestDelay;
    u.normal(Meldungstext(976) + QLatin1Char(' ') + verzoegerung);
    u.meldung(QString());
    // The text is in seconds: 1.5 waits 1500 ms, while zero or a negative number skips the wait.
    const double sekunden = TextNachDouble(verzoegerung);
    if (sekunden > 0.0) {
        WartenMs(static_cast<int>(std::trunc(sekunden * 1000.0)));
        pruefen();
    }
    if (!p.stapel.chkStapel_StatischSoundtestBemerkung)
        return;
    QString zeile, urteil;
    // Memo and result text are extended only if the operator's verdict could be fetched.
    if (u.soundtestBemerkungNehmen(zeile, urteil)) {
        messmodell().memoAnhaengen(QStringLiteral("memDruckbemerkungen"), zeile);
        p.ergebnisse.soundtestBemerkungen += urteil + QStringLiteral("; ");
    }
}
