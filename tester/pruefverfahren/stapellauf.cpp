/*
 * Frames a batch run: the begin function marks the run and loads the stored job, the end function
 * restores the idle state, and the caller runs the measuring steps in between with the small rules
 * kept here. They share the settings in pruefung().stapel and the mark roehre().stapelLauf, by
 * which the measuring code tells a batch run from a single test. After a refused start the buttons
 * were not locked and the log was not cleared.
 */
#include "tester/pruefverfahren/stapellauf.h"
#include "tester/core/laufabbruch.h"

#include "common/fensterregister.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/pruefverfahren/TfrmSoundtestBemerkungen.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"

#include <algorithm>

bool StapelAbgebrochen()
{
    return Abbruchcode() < 0;
}

void StapelAnodeZuruecksetzen()
{
    ErhoehungswertSetzen(0.0);
    schaltung().erhoehungUmgeschaltet = 0;
    AnodenMesswertNullen();
}

void StapelSoundtestZuruecksetzen()
{
    if (auto *s = qobject_cast<TfrmSoundtestBemerkungen *>(FensterVon(QStringLiteral("TfrmSoundtestBemerkungen"))))
        s->zuruecksetzen();
}

bool StapelLaufBeginnen(PruefUmgebung &u)
{
    RoehrenDaten &r = roehre();
    PruefZustand &p = pruefung();
    p.stapelHeizungBehalten = 0;
    p.stapelFolgemessung = 0;
    // The mark is set before the voltage check, so the check already runs as part of a batch; the
    // refusal below has to take it back.
    r.stapelLauf = 1;
    if (SpannungVorEinschaltenPruefen(u)) {
        r.stapelLauf = 0;
        return false;
    }
    StapelJobLaden(StapelEinstellungsDatei());
    u.tastenSperren();
    u.logLeeren();
    return true;
}

void StapelLaufBeenden(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    const StapelEinstellungen &s = p.stapel;
    if (!s.edtStapel_BeiAbbruchDiesenJob.isEmpty() && StapelAbgebrochen())
        StapelJobLaden(s.edtStapel_BeiAbbruchDiesenJob);
    // Read after the abort job was loaded, so after an abort the boxes of that job decide about
    // the preset.
    if (p.stapel.chkStapel_AutostartPresetCHK || p.stapel.chkStapel_AutostartPresetCHK2) {
        const QString ordner = bibliothek().globaleDatenOrdner;
        u.autostartDateiLaden(Pfade::inOrdner(ordner, QStringLiteral("default.apf")));
        u.meldung(Meldungstext(842) + QLatin1Char(' ') + ordner + QStringLiteral("default.apf"));
    }
    MidiSenden(Protokoll::kAllesAus, 0);
    StapelAnodeZuruecksetzen();
    p.ergebnisse.soundtestBemerkungen.clear();
    StapelSoundtestZuruecksetzen();
    p.stapelHeizungBehalten = 0;
    p.stapelFolgemessung = 0;
    u.tastenFreigeben();
    p.messdaten.autoSpeichern = 0;
    roehre().stapelLauf = 0;
}

std::optional<double> StapelProzentUnterschritten(const StapelEinstellungen &s, const StringGrid &emission,
                                                  const StringGrid &roehrenDaten)
{
    // An empty percentage counts as no limit, even with the box on.
    if (!s.chkStapelAbbrechenWennNichtProzentErreicht || s.edtStapelAbbrechenProzent.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> schlechteste = SchlechtesteEmission(emission, roehrenDaten);
    // The limit itself still passes: with a minimum of 60, a worst system of 60 goes on and 59.9
    // is returned.
    if (schlechteste && *schlechteste < TextNachDouble(s.edtStapelAbbrechenProzent))
        return schlechteste;
    return std::nullopt;
}

QString StapelMatchKennlinienArt(const StapelEinstellungen &s, const StringGrid &roehrenDaten, int system)
{
    if (s.chkStapelMatchKennlinie)
        return QStringLiteral("G1-Kennlinie");
    // The clamp keeps the column within the three systems, so a system of 0 reads column 1.
    if (roehrenDaten.cell(std::clamp(system, 1, 3), 51) == QLatin1String("UA/IA"))
        return QStringLiteral("A-Kennlinie");
    return QStringLiteral("G2-Kennlinie");
}
