/*
 * Fills the label variables from the loaded tube, its results and its stock record, and sends
 * labels to the raw or the graphic printing. One function gathers the program state into a plain
 * structure and another turns that structure into variables; both together are handed to the
 * printing engines as a callback. The batch entry builds its order from the stored settings and
 * then takes the same path as the dialog. The variables and the dBase instance are shared program
 * state, so a fill replaces what an earlier one left there.
 */
#include "tester/printing/etikettendruck.h"
#include "tester/printing/druckjob.h"

#include "common/dbase.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"
#include "platform/pfade.h"
#include "platform/rtf.h"
#include "platform/stringgrid.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <cmath>

namespace {

// Takes the row before the column, the reverse of StringGrid::cell. Without a grid it yields empty
// texts, so the fill also works when there is no main window.
QString zelle(const StringGrid *g, int zeile, int system)
{
    return g ? g->cell(system, zeile) : QString();
}

} // namespace

void BarcodevariablenFuellen(const DruckdialogEtikettQuelle &q)
{
    EtikettZustand &z = etikett();
    // 1. Short codes of the system kinds.
    const EV ty[3] = {EV::VTY1, EV::VTY2, EV::VTY3};
    for (int n = 0; n < 3; ++n) {
        z[ty[n]].clear();
        // A kind of one character or none leaves the code empty, as does a missing kind table.
        if (q.systemart[n].size() > 1 && q.roehrenart)
            z[ty[n]] = BestandsTypKurz(*q.roehrenart, q.systemart[n]);
    }
    // 2.
    EtikettAllgemeineVariablenFuellen();
    // Removes from a copy, since the source is const and remove changes the string in place.
    z[EV::VDESIGNATION] = QString(q.roehrenname).remove(QStringLiteral("Triode(double)"));
    z[EV::VDESIG] = BisErstesLeerzeichen(q.roehrenname);
    z[EV::VDESIGNATIONORIG] = q.gesucht;
    z[EV::VDESIGORIG] = BisErstesLeerzeichen(q.gesucht);
    z[EV::VID] = q.id;
    z[EV::VUh] = EtikettZahl(Runden2(q.heizspannung));
    z[EV::VIh] = EtikettZahl(Runden0(q.heizstrom));
    z[EV::VTh] = EtikettZahl(q.aufheizzeit);
    const EV th[3] = {EV::VTh1, EV::VTh2, EV::VTh3};
    const EV typ[3] = {EV::VTYPE1, EV::VTYPE2, EV::VTYPE3};
    const EV a[3] = {EV::VA1, EV::VA2, EV::VA3};
    const EV p[3] = {EV::VP1, EV::VP2, EV::VP3};
    const EV b[3] = {EV::VB1, EV::VB2, EV::VB3};
    const EV s[3] = {EV::VS1, EV::VS2, EV::VS3};
    const EV t[3] = {EV::VT1, EV::VT2, EV::VT3};
    const EV mu[3] = {EV::VMu1, EV::VMu2, EV::VMu3};
    const EV ri[3] = {EV::VRI1, EV::VRI2, EV::VRI3};
    const EV ign[3] = {EV::VIg1n, EV::VIg2n, EV::VIg3n};
    const EV ig[3] = {EV::VIg1, EV::VIg2, EV::VIg3};
    for (int n = 0; n < 3; ++n) {
        // Systems stand in columns 1 to 3 of the results grid, while the arrays here count from 0.
        const int sp = n + 1;
        z[th[n]] = q.aufheizText[n];
        z[typ[n]] = zelle(q.emission, 1, sp).remove(QStringLiteral("(double)"));
        z[a[n]] = zelle(q.emission, 3, sp);
        z[p[n]] = zelle(q.emission, 4, sp);
        // 3.
        z[b[n]] = BewertungsSymbol(z[p[n]]);
        // 4.
        z[s[n]] = zelle(q.emission, 6, sp);
        z[t[n]] = zelle(q.emission, 8, sp);
        z[mu[n]] = zelle(q.emission, 12, sp);
        z[ri[n]] = zelle(q.emission, 19, sp);
        const QString ig20 = zelle(q.emission, 20, sp);
        // A cell of 0.0123 becomes 12.3. An empty cell stays empty, so a missing measurement does
        // not print as 0.
        z[ign[n]] = ig20.isEmpty() ? QString() : EtikettZahl(Runden1(TextNachDouble(ig20) * 1000.0));
        z[ig[n]] = ig20;
    }
    z[EV::VREMARKS] = q.druckbemerkungen;
    z[EV::VIS] = zelle(q.emission, 3, 1);
    z[EV::VUS] = zelle(q.emission, 6, 1);
    z[EV::VUZ] = zelle(q.emission, 9, 1);
    // 5.
    for (EV v : {EV::VDB_TY4, EV::VDB_VP4, EV::VDB_MANUFACT, EV::VDB_COND, EV::VDB_CAT, EV::VDB_REMARKS, EV::VDB_DAT})
        z[v].clear();
    // 6. Only a measurement number of 0 or more names a stock record and its folder.
    const QString nummer = MessnummerOrdnerName(q.id);
    // The stock variables are already cleared at this point, so leaving here shows no data of an
    // earlier tube.
    if (nummer.isEmpty())
        return;
    const QString tabelle = Pfade::inOrdner(q.programmordner, kTubestockTabelle);
    // Nothing is open yet on this way out, which is why it needs no dbase_close.
    if (!QFileInfo(tabelle).isFile() || dbase_open(tabelle) < 0)
        return;
    bool ok = false;
    const qint64 id = nummer.toLongLong(&ok);
    // The measurement number serves directly as the record number, and one at or past the record
    // count is not read.
    if (ok && id < dbase().inst1.anzahl) {
        if (dbase_read(static_cast<quint32>(id)) == 1) {
            z[EV::VDB_TY4] = dbase_feldtext(20);
            z[EV::VDB_VP4] = dbase_feldtext(8);
            z[EV::VDB_MANUFACT] = dbase_feldtext(3);
            z[EV::VDB_COND] = dbase_feldtext(4);
            z[EV::VDB_CAT] = dbase_feldtext(13);
            z[EV::VDB_DAT] = dbase_feldtext(2);
        }
        // Stands outside the record check: the remarks file is looked for even when reading the
        // record did not return 1.
        const QString rtf = Pfade::inOrdner(Pfade::inOrdner(Pfade::inOrdner(q.programmordner, kTubestockOrdner), nummer),
                                            kBemerkungDatei);
        QFile datei(rtf);
        if (datei.open(QIODevice::ReadOnly)) {
            QTextDocument eigenes;
            // The local document stands in when the source names none; otherwise the remarks are
            // read into the stock editor's own document.
            QTextDocument *feld = q.bemerkungsfeld ? q.bemerkungsfeld : &eigenes;
            // At most 16 MiB are read, which bounds the memory a large remarks file can take.
            Rtf::lesen(datei.read(16 * 1024 * 1024), *feld);
            z[EV::VDB_REMARKS] = feld->toPlainText();
        }
    }
    // Both the read and the skipped record end here; the returns above all come before a
    // successful open.
    dbase_close();
}

DruckdialogEtikettQuelle DruckdialogEtikettQuelleHolen()
{
    DruckdialogEtikettQuelle q;
    PruefUmgebung *h = hauptUmgebung();
    if (h)
        for (int n = 0; n < 3; ++n)
            q.systemart[n] = messmodell().roehrenDaten().cell(n + 1, 1);
    q.roehrenart = roehrenDb().roehrenartGrid;
    q.roehrenname = roehre().nameZuLaden;
    if (h) {
        q.gesucht = h->gesuchterName();
        q.id = h->messungsId();
    }
    const StatischeErgebnisse &e = pruefung().ergebnisse;
    q.heizspannung = e.heizspannung;
    q.heizstrom = e.heizstrom;
    q.aufheizzeit = e.aufheizzeit;
    // The results count the systems from 1, the source structure from 0.
    for (int n = 0; n < 3; ++n)
        q.aufheizText[n] = e.aufheizText[n + 1];
    // A null grid is allowed; zelle turns it into empty texts.
    q.emission = h ? &messmodell().emission() : nullptr;
    if (h)
        q.druckbemerkungen = messmodell().memoZeilen(QStringLiteral("memDruckbemerkungen")).join(QLatin1Char('\n'));
    q.programmordner = bibliothek().programmordner;
    q.bemerkungsfeld = roehrenDb().tubestock.bemerkung;
    return q;
}

void BarcodevariabelnfuellenExecute()
{
    BarcodevariablenFuellen(DruckdialogEtikettQuelleHolen());
}

bool TesterRoehreIstStabi()
{
    PruefUmgebung *h = hauptUmgebung();
    return h && messmodell().test().cell(Testspalte::kStabi, roehre().systemartZeile) == QLatin1String("ja");
}

void DruckdialogEtikettenDrucken(const EtikettAuftrag &a)
{
    // Needs a name and the scope of the whole function: its destructor sets the printer back,
    // which must come after the printing.
    DruckerEinstellungWaechter einstellung(XPrint1());
    DruckRaender(0, 0, 0, 0);
    etikett().etikettDatei = a.standardDatei;
    const QString datei = a.stabi ? a.stabiDatei : a.standardDatei;
    if (IstPrnDatei(a.standardDatei))
        RohEtikettDrucken(datei, a.drucker, a.anzahl, BarcodevariabelnfuellenExecute);
    else
        GrafikEtikettDrucken(datei, a.anzahl, BarcodevariabelnfuellenExecute);
}

bool DruckumfangEtikettLesen(EtikettAuftrag &a, QString *anzahlText)
{
    Druckumfang u;
    // Preset with the caller's values, so fields the file does not deliver go back unchanged. The
    // count is cleared instead, so that an empty text tells the caller that none was read rather
    // than giving the default "1".
    u.drucker = a.drucker;
    u.standardDatei = a.standardDatei;
    u.anzahl.clear();
    u.stabiDatei = a.stabiDatei;
    const bool ok = DruckumfangDateiLesen(u);
    a.drucker = u.drucker;
    a.standardDatei = u.standardDatei;
    a.stabiDatei = u.stabiDatei;
    // The count leaves only as text; a.anzahl is not touched and remains the caller's task.
    if (anzahlText)
        *anzahlText = u.anzahl;
    return ok;
}

bool EtikettenDruckenAusStapel(const QString &anzahl)
{
    EtikettAuftrag a;
    DruckumfangEtikettLesen(a);
    bool ok = false;
    const double n = anzahl.toDouble(&ok);
    // Limited before the cast, because converting a double outside the int range is undefined; NaN
    // and infinity are sorted out first. "12.7" gives 12, "-3" gives 0, "1e9" gives 1000000 and
    // "abc" gives 0.
    a.anzahl = ok && std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0, 1e6)) : 0;
    a.stabi = TesterRoehreIstStabi();
    DruckdialogEtikettenDrucken(a);
    return true;
}
