/*
 * Moves a whole measurement between the program's shared state and an .rmd file. Saving gathers
 * grids, memos, curves and static results into one Messdaten value and then writes it; loading
 * parses the file completely into such a value before MessdatenAnwenden spreads it over the state.
 * Both ways lock the buttons, and from then on each way out runs a local ende, which restores the
 * current directory and unlocks them. After a single load the curves are redrawn by the
 * recording's own sweep, which takes its settings from the shared state.
 */
#include "tester/curves/messdatenablauf.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/version.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvensatz.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kFilter = QStringLiteral("Valdrix Meßdaten (*.rmd)");
// Same order as the array texte in MessdatenAnwenden, which pairs the two by index.
const char *const kMemos[] = {"memFadentest", "memKurzschlusstest", "memVakum"};

// The stored region of a window grid (columns from the first data column, rows from the
// first data row) as the file keeps it.
MemoryGrid gridKopie(const StringGrid &g)
{
    MemoryGrid m(g.colCount(), g.rowCount(), g.fixedCols(), g.fixedRows());
    for (int c = g.fixedCols(); c < g.colCount(); ++c)
        for (int r = g.fixedRows(); r < g.rowCount(); ++r)
            m.setCell(c, r, g.cell(c, r));
    return m;
}

// Stored cells over the window grid, which grows to the stored counts and never shrinks.
void gridUebernehmen(StringGrid &g, const MemoryGrid &m)
{
    if (g.colCount() < m.colCount())
        g.setColCount(m.colCount());
    if (g.rowCount() < m.rowCount())
        g.setRowCount(m.rowCount());
    // Cells before the stored fixed counts are skipped, so the headings that gridKopie leaves
    // unfilled do not wipe the window's titles.
    for (int c = m.fixedCols(); c < m.colCount(); ++c)
        for (int r = m.fixedRows(); r < m.rowCount(); ++r)
            g.setCell(c, r, m.cell(c, r));
}

QString memoText(PruefUmgebung &u, const QString &memo)
{
    return messmodell().memoZeilen(memo).join(QLatin1Char('\n'));
}

// A stored memo text (lines ended by CR LF in the file) into the memo.
void memoAus(PruefUmgebung &u, const QString &memo, QString text)
{
    messmodell().memoSetzen(memo, text.replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')));
}

} // namespace

Messdaten MessdatenErfassen(PruefUmgebung &u)
{
    Messdaten m;
    const RoehrenDaten &r = roehre();
    // The name asked for, which may be a link to another record; roehreDaten below is the name
    // that was finally loaded. MessdatenAnwenden starts the tube lookup from the asked name.
    m.roehreAngefragt = r.nameAngefragt;
    m.roehrenDaten = gridKopie(messmodell().roehrenDaten());
    m.emission = gridKopie(messmodell().emission());
    m.fadentest = memoText(u, QStringLiteral("memFadentest"));
    m.kurzschlusstest = memoText(u, QStringLiteral("memKurzschlusstest"));
    m.vakuum = memoText(u, QStringLiteral("memVakum"));
    const Kurvensatz &k = kurvensatz();
    // std::copy checks no sizes. Since MessdatenAnwenden copies the other way, the arrays of
    // Messdaten and Kurvensatz must have equal lengths.
    std::copy(std::begin(k.ia), std::end(k.ia), m.ia.begin());
    std::copy(std::begin(k.ig2), std::end(k.ig2), m.ig2.begin());
    std::copy(std::begin(k.u), std::end(k.u), m.u.begin());
    m.wechselspannungsSimulation = k.acSimulation;
    m.bemerkungen = memoText(u, QStringLiteral("memDruckbemerkungen"));
    m.id = u.messungsId();
    m.roehreDaten = r.nameZuLaden;
    // Decides on loading whether the static results of the file are used.
    m.version = TMyVersion().FileVersion;
    const StatischeErgebnisse &e = pruefung().ergebnisse;
    m.letzterGitterstrom = e.letzterGitterstrom;
    // The program counts systems from 1, the file structure from 0: system 1 goes to index 0.
    for (int s = 0; s < 3; ++s) {
        m.gitterstrom[s] = e.gitterstrom[s + 1];
        m.aufheizText[s] = e.aufheizText[s + 1];
    }
    m.heizspannung = e.heizspannung;
    m.heizstrom = e.heizstrom;
    m.aufheizzeit = e.aufheizzeit;
    return m;
}

namespace {
// The stored curves drawn into the main-window charts, system by system, through the
// recording's own sweep (the redraw flag is set: nothing is switched or measured).
void kennlinienNeuZeichnen(PruefUmgebung &u, KennlinienUmgebung &k)
{
    Kurvensatz &ks = kurvensatz();
    RoehrenDaten &r = roehre();
    const StringGrid &d = messmodell().roehrenDaten();
    const StringGrid &test = messmodell().test();
    const auto zahl = [&](int s, int zeile) { return TextNachDouble(d.cell(s, zeile)); };
    // The sweep is handed only u and k, so system, curve kind, curve number, series and voltages
    // are put into the shared state before each run.
    for (int s = 1; s <= 3; ++s) {
        r.aktuellesSystem = s;
        r.systemart = d.cell(s, RoehrenDatenZeile::kZeileArt);
        if (r.systemart == QLatin1String("-"))
            continue;
        GridToGlobal();
        u.roehrenDatenPruefen();
        RowInGridSuchen();
        ks.art = Kurven::kG1;
        // Only an explicit "nein" skips the curves; an empty cell lets them be drawn.
        if (test.cell(7, r.systemartZeile) != QLatin1String("nein"))
            for (int c = 1; c <= 3; ++c) {
                ks.kurve = c;
                ks.serieIa = ks.serienIa[s][Kurven::kG1][c];
                ks.serieIg2 = ks.serienIg2[s][Kurven::kG1][c];
                // Curves 1, 2 and 3 have their parameters from rows 38, 42 and 46 on.
                ks.zeile = 4 * c + 34;
                r.ua = zahl(s, ks.zeile);
                KennlinienSweep(u, k).ausfuehren();
            }
        const QString kennlinie = d.cell(s, 51);
        // Any other text, an empty cell included, counts as a G2 curve.
        const int art = kennlinie == QLatin1String("UA/IA") || kennlinie == QLatin1String("UA+UG2/IA") ? Kurven::kA : Kurven::kG2;
        ks.art = art;
        if (test.cell(art == Kurven::kA ? 8 : 9, r.systemartZeile) == QLatin1String("nein"))
            continue;
        for (int c = 1; c <= 3; ++c) {
            // The table has four entries per kind, used here with c from 1 to 3. From row z on
            // stand UA, UG1, UG2 and UG3, which is why UG1 is read at z + 1 and UG3 at z + 3.
            const int z = ks.parameterZeile[art * 4 + c];
            ks.kurve = c;
            ks.zeile = z;
            r.ua = art == Kurven::kA ? 0.0 : zahl(s, z);
            r.ug1 = zahl(s, z + 1);
            r.ug2 = 0.0;
            r.ug3 = zahl(s, z + 3);
            // Taken from the first curve for all three: UA in row 52 or UG2 in row 54.
            k.ausgangsAchseMaximum(s, zahl(s, art == Kurven::kA ? 52 : 54));
            ks.serieIa = ks.serienIa[s][art][c];
            ks.serieIg2 = ks.serienIg2[s][art][c];
            KennlinienSweep(u, k).ausfuehren();
        }
    }
}
} // namespace

// The order counts: loading the tube type fills the grid first, then the file's cells go over it.
// With mehrfachLaden set, the table lookup here and the drawing at the end are both left out.
void MessdatenAnwenden(PruefUmgebung &u, KennlinienUmgebung &k, const Messdaten &m)
{
    MessdatenZustand &md = pruefung().messdaten;
    // The tube type of the file from the tube table: grid, names, test grid.
    roehre().nameZuLaden = m.roehreAngefragt;
    if (!md.mehrfachLaden)
        u.roehrendatenLaden();
    StringGrid &daten = messmodell().roehrenDaten();
    StringGrid &emission = messmodell().emission();

    // Tube data: curve-kind texts of older files first, so that the separator pass
    // cannot turn their points into commas.
    gridUebernehmen(daten, m.roehrenDaten);
    for (int c = 1; c <= 3; ++c)
        for (int r = 2; r < daten.rowCount(); ++r) {
            const QString alt = daten.cell(c, r);
            const QString neu = KurvenartAltNachNeu(r, alt);
            daten.setCell(c, r, neu != alt ? neu : DezimaltrennzeichenAnpassen(alt));
        }

    // Results.
    for (int c = emission.fixedCols(); c < emission.colCount(); ++c)
        for (int r = emission.fixedRows(); r < emission.rowCount(); ++r)
            emission.setCell(c, r, QString());
    // Blanked beforehand because the copy covers only the file's rows: with 21 rows here and 15 in
    // the file, rows 15 to 20 would keep old results.
    gridUebernehmen(emission, m.emission);
    for (int c = 1; c <= 3; ++c) {
        for (int r = 2; r < emission.rowCount(); ++r)
            emission.setCell(c, r, DezimaltrennzeichenAnpassen(emission.cell(c, r)));
        emission.setCell(c, 1, daten.cell(c, 1).remove(QStringLiteral("(double)")));
    }

    const QString texte[] = {m.fadentest, m.kurzschlusstest, m.vakuum};
    for (int i = 0; i < 3; ++i)
        memoAus(u, QString::fromLatin1(kMemos[i]), texte[i]);

    // The curve set.
    k.eingangLoeschen();
    k.ausgangLoeschen();
    Kurvensatz &ks = kurvensatz();
    std::copy(m.ia.begin(), m.ia.end(), std::begin(ks.ia));
    std::copy(m.ig2.begin(), m.ig2.end(), std::begin(ks.ig2));
    std::copy(m.u.begin(), m.u.end(), std::begin(ks.u));
    // The picker's value table shows no curve of the old measurement any more.
    u.kennlinienAuswahlLeeren();
    // A stabiliser measurement (system 1): its window shows the loaded points again.
    roehre().aktuellesSystem = 1;
    GridToGlobal();
    RowInGridSuchen();
    if (messmodell().test().cell(Testspalte::kStabi, roehre().systemartZeile) == QLatin1String("ja"))
        u.stabiMessdatenUebernehmen();
    ks.acSimulation = m.wechselspannungsSimulation;

    memoAus(u, QStringLiteral("memDruckbemerkungen"), m.bemerkungen);
    u.messungsIdSetzen(m.id);
    haupt().messungId = static_cast<qint32>(TextNachDouble(m.id));

    // Static results only from files of programs that wrote them.
    StatischeErgebnisse &e = pruefung().ergebnisse;
    // For files without these values they are reset to 0 or empty, so that nothing of the previous
    // measurement stays beside the loaded one.
    const bool neu = VersionMitStatischenErgebnissen(m.version);
    e.letzterGitterstrom = neu ? m.letzterGitterstrom : 0.0;
    for (int s = 0; s < 3; ++s) {
        e.gitterstrom[s + 1] = neu ? m.gitterstrom[s] : 0.0;
        e.aufheizText[s + 1] = neu ? m.aufheizText[s] : QString();
    }
    e.heizspannung = neu ? m.heizspannung : 0.0;
    e.heizstrom = neu ? m.heizstrom : 0.0;
    e.aufheizzeit = neu ? m.aufheizzeit : 0.0;

    if (!md.mehrfachLaden) {
        k.legende();
        k.eingangsAchseBeschriften();
        // While this is 1 the sweep only draws. Left at 1, the next recording would measure
        // nothing, so it is cleared right after.
        ks.neuZeichnen = 1;
        kennlinienNeuZeichnen(u, k);
        ks.neuZeichnen = 0;
    }
}

// gespeichert is emptied first and filled only after a successful write, so a caller can tell
// success by it. speichernAbgebrochen becomes 1 when the tube name is missing, the dialog is
// cancelled or the write fails; the exit for missing data leaves it alone.
void MessdatenSpeichern(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    MessdatenZustand &md = p.messdaten;
    md.gespeichert.clear();
    if (p.messdatenVorhanden == 0) {
        Prompt::zeigen(Meldungstext(706));
        return;
    }
    // From here on the buttons are locked, so a return has to run ende, directly or through
    // fehlgeschlagen.
    u.tastenSperren();
    u.messdatenDateinameBilden();
    const QString ordner = bibliothek().messdatenOrdner;
    QString pfad = Pfade::inOrdner(ordner, md.dateiname + QStringLiteral(".rmd"));
    auto ende = [&u] {
        QDir::setCurrent(bibliothek().programmordner);
        u.tastenFreigeben();
    };
    auto fehlgeschlagen = [&](const QString &datei) {
        md.speichernAbgebrochen = 1;
        Prompt::zeigen(Meldungstext(930) + QLatin1Char(' ') + datei);
        ende();
    };
    if (roehre().nameZuLaden.isEmpty()) {
        fehlgeschlagen(pfad);
        return;
    }
    // An existing file brings up the dialog even during an automatic save, so that it is not
    // overwritten unasked.
    const bool ohneDialog = md.autoSpeichern == 1 && p.stapel.chkStapelFensterSpeichernBestaetigen == 0
                            && !QFileInfo::exists(Pfade::finden(pfad));
    if (!ohneDialog) {
        const QString gewaehlt = Prompt::aktuell().dateiSpeichern(QString(), pfad, kFilter);
        if (gewaehlt.isEmpty()) {
            u.meldung(Meldungstext(643));
            md.speichernAbgebrochen = 1;
            md.dateiname.clear();
            ende();
            return;
        }
        pfad = gewaehlt;
    }
    const Messdaten m = MessdatenErfassen(u);
    if (!TagDateiSchreiben(pfad, [&m](QIODevice &d) { MessdatenSchreiben(d, m); })) {
        fehlgeschlagen(pfad);
        return;
    }
    md.gespeichert = pfad;
    u.meldung(Meldungstext(253) + QStringLiteral(": ") + pfad);
    u.seiteZeigen(QStringLiteral("tabMeldungen"));
    ende();
}

void MessdatenLaden(PruefUmgebung &u, KennlinienUmgebung &k)
{
    HauptZustand &hz = haupt();
    MessdatenZustand &md = pruefung().messdaten;
    u.tastenSperren();
    // Runs before a file is chosen: a cancelled dialog or a file that cannot be opened also leaves
    // the window cleared.
    u.neuLoeschen();
    auto ende = [&u] {
        QDir::setCurrent(bibliothek().programmordner);
        u.tastenFreigeben();
    };
    md.geladen.clear();
    // The mode counts for one load: it is set back to 0, and the next load goes to the file dialog
    // unless a new mode is set.
    const int quelle = hz.ladeModus;
    QString pfad;
    QString ordner = bibliothek().messdatenOrdner;
    if (quelle != 0)
        hz.ladeModus = 0;
    switch (quelle) {
    case 4:
        pfad = md.dialogDatei;
        break;
    case 1: {
        // With C:/EL as the start argument and 34.rmd as the next one, the path becomes C:/EL
        // 34.rmd. A path that already ends in .rmd, in upper or lower case, is not extended.
        pfad = hz.startArgument;
        // A path with blanks that arrived unquoted: the further arguments belong to it.
        if (!pfad.toLower().endsWith(QLatin1String(".rmd")))
            for (int i = 1; i < hz.kommandozeile.size(); ++i)
                pfad += QLatin1Char(' ') + hz.kommandozeile[i];
        break;
    }
    case 2:
        pfad = md.pfad;
        break;
    case 3:
        // Only the dialog's starting folder differs; the file is still picked by the user, and
        // without a tube name nothing is opened.
        ordner = Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("tubestock_docs/") + md.bestandsId);
        [[fallthrough]];
    default:
        if (roehre().nameZuLaden.isEmpty()) {
            ende();
            return;
        }
        pfad = Prompt::aktuell().dateiOeffnen(QString(), ordner, kFilter);
        if (pfad.isEmpty()) {
            ende();
            return;
        }
        break;
    }
    QFile datei(Pfade::finden(pfad));
    // A run over many files reports a file it cannot use in its own memo line and goes
    // on: no box stops it.
    if (!datei.open(QIODevice::ReadOnly)) {
        if (!md.mehrfachLaden)
            Prompt::zeigen(Meldungstext(22) + QStringLiteral(" - ") + pfad);
        ende();
        return;
    }
    Messdaten m;
    QString grund;
    const bool gelesen = MessdatenLesen(datei, m, &grund);
    datei.close();
    if (!gelesen) {
        // Nothing of a damaged file is applied: the window stays cleared.
        if (!md.mehrfachLaden)
            Prompt::zeigen(QStringLiteral("Messdaten-Datei beschädigt: ") + pfad);
        u.meldung(QStringLiteral("Messdaten-Datei beschädigt: ") + pfad + QStringLiteral(" (") + grund + QLatin1Char(')'));
        ende();
        return;
    }
    MessdatenAnwenden(u, k, m);
    // Set last: an empty geladen means that no file was applied.
    md.geladen = pfad;
    ende();
}

