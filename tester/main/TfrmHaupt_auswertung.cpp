// The main window's side of the evaluation window: showing it, the hand-over of a
// system's curves through the copy selection and the curve picker, the curve CSV
// re-import of the start-up and the F3 hand-over, and the curve parameter file ".KPA".
#include "tester/main/TfrmHaupt.h"

#include "common/tagdatei.h"
#include "common/version.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kurvensatz.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/curves/kpadatei.h"
#include "tester/core/roehrendaten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

// Drives the evaluation window from the main window by setting its widgets and calling its
// handlers directly. The hand-over takes curve kind and system from the shared curve set, lets the
// operator mark up to six curves in a modal dialog, and then plays each marked one through the
// picker as if entered by hand. It brings the window up as its last step, whereas the CSV
// re-import does so before loading. The parameter file is named after the tube in nameZuLaden and
// filled from the tube data grid.
void TfrmHaupt::btnKennlinienAuswertenClick()
{
    auswertefensterZeigen();
}

void TfrmHaupt::auswertefensterZeigen()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!a) {
        MeldungStilNormal();
        Meldung(QStringLiteral("'TfrmKennlinienAuswerten' ist in dieser Version noch nicht verfügbar"));
        return;
    }
    // A window already in sight gets no new show event: its activation runs here.
    const bool sichtbar = a->isVisible();
    // The visibility is read before show(): afterwards it would be true in either case, and a
    // first opening would be activated twice.
    a->show();
    a->raise();
    if (sichtbar)
        a->FormActivate();
}

// Needs all three windows and ends silently if one is missing. The dialog's grid carries the
// choice: its column 0 is preset here and read back after exec().
void TfrmHaupt::KennlinienInsAuswerteFensterExecute()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    auto *dialog = qobject_cast<TfrmKennlinienKopieAuswahl *>(FensterVon(QStringLiteral("TfrmKennlinienKopieAuswahl")));
    auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    if (!a || !dialog || !picker)
        return;
    Kurvensatz &k = kurvensatz();
    const QString art = k.uebergabeArt;
    // Keeps the system a valid index for the lookup below: 0 becomes 1, 7 becomes 3.
    const int n = std::clamp(k.uebergabeSystem, 1, 3);
    // Any text other than the two named kinds counts as index 0, the curves over Ug1.
    const int artIndex = art == QLatin1String("A-Kennlinie") ? 1 : art == QLatin1String("G2-Kennlinie") ? 2 : 0;
    const QString bemerkung = artIndex == 0 ? QStringLiteral("f(Ug1)") : artIndex == 1 ? QStringLiteral("f(Ua)") : QStringLiteral("f(Ug2)");

    // 1.-4. The dialog filled.
    for (int t = 1; t <= 20; ++t)
        dialog->grdKopierenNach->setCell(1, t, a->modell.serien[t - 1].titel);
    k.art = artIndex;
    a->memBemerkungAuswertung->setPlainText(bemerkung);
    dialog->edtRName->setText(edtRNameGesucht ? edtRNameGesucht->text() : QString());
    dialog->labSystem->setText(QString::number(n));
    dialog->labID->setText(edtID ? edtID->text() : QString());
    for (int j = 1; j <= 6; ++j) {
        // Rows 1 to 3 are the Ia curves and rows 4 to 6 the Ig2 curves of the same three numbers:
        // row 5 gives 4 % 3 + 1 = 2.
        const int c = (j - 1) % 3 + 1;
        dialog->grdKennlinieKopieAuswahl->setCell(1, j, j <= 3 ? QStringLiteral("Ia:") : QStringLiteral("Ig2:"));
        dialog->grdKennlinieKopieAuswahl->setCell(0, j, QStringLiteral("Y"));
        // Both halves take their title from the Ia series, so row 5 shows the same title as row 2.
        // A missing series leaves the cell empty.
        const KurvenSerie *s = k.serienIa[n][artIndex][c];
        dialog->grdKennlinieKopieAuswahl->setCell(2, j, s ? s->titel() : QString());
        // With a single curve wanted, only rows 1 and 4 keep their "Y".
        if (chkNurEineKennlinie->isChecked() && c != 1)
            dialog->grdKennlinieKopieAuswahl->setCell(0, j, QStringLiteral("N"));
        // A tube without a second grid has no Ig2 curves, so rows 4 to 6 are preset to "N".
        if (roehre().hatG2 == 0 && j > 3)
            dialog->grdKennlinieKopieAuswahl->setCell(0, j, QStringLiteral("N"));
    }
    // 5.
    dialog->exec();
    if (dialog->abgebrochen())
        return;
    // 6.
    a->modell.automatischeBeschriftung = 0;
    if (dialog->chkGrafikVorherLoeschen->isChecked())
        a->btnLoeschenClick();
    // Set again after the optional clearing, so the remark stands whatever btnLoeschenClick does
    // to the field.
    a->memBemerkungAuswertung->setPlainText(bemerkung);
    // 7. Each chosen curve through the picker.
    QStringList uebersprungen;
    for (int j = 1; j <= 6; ++j) {
        if (dialog->grdKennlinieKopieAuswahl->cell(0, j) != QLatin1String("Y"))
            continue;
        const int ziel = dialog->zuordnung.ziel(j, Auswertung::kSerien);
        if (ziel == 0) {
            // A shifted mapping can point past the last series: that curve is left out.
            uebersprungen.append(dialog->grdKennlinieKopieAuswahl->cell(1, j) + dialog->grdKennlinieKopieAuswahl->cell(2, j));
            continue;
        }
        const int c = (j - 1) % 3 + 1;
        // Activated anew for each curve and ahead of the fields, so the values set below are the
        // ones that count.
        picker->FormActivate();
        picker->cboEinAus->setCurrentText(art);
        picker->cboSystem->setCurrentText(QString::number(n));
        picker->cboKennlinie->setCurrentText(QString::number(c));
        picker->cboAnodenG2Strom->setCurrentText(j <= 3 ? QStringLiteral("Anodenstrom") : QStringLiteral("G2-Strom"));
        picker->cboWohin->setCurrentText(QString::number(ziel));
        // Built from the ticked parts in fixed order: name X1, ID 12 and system 2 with the curve
        // kind give "X1_#12_system 2_Ia:" for row 1.
        QString bezeichnung;
        if (dialog->chkRName->isChecked())
            bezeichnung += dialog->edtRName->text() + QLatin1Char('_');
        if (dialog->chkID->isChecked())
            bezeichnung += QLatin1Char('#') + (edtID ? edtID->text() : QString()) + QLatin1Char('_');
        if (dialog->chkSystem->isChecked())
            bezeichnung += QStringLiteral("system ") + QString::number(n) + QLatin1Char('_');
        if (dialog->chkInSystem->isChecked())
            bezeichnung += dialog->grdKennlinieKopieAuswahl->cell(1, j);
        if (dialog->chkSpannungswerte->isChecked())
            bezeichnung += dialog->grdKennlinieKopieAuswahl->cell(2, j);
        picker->edtBezeichnungKennlinie->setText(bezeichnung);
        // A false result ends the whole hand-over, not just this curve.
        if (!picker->cboWohinChange())
            return;
        QCoreApplication::processEvents();
        if (!picker->btnKennlinieHinzufuegenClick())
            return;
    }
    for (const QString &kurve : uebersprungen)
        a->MemoZeileAnhaengenText(QStringLiteral("'") + kurve + QStringLiteral("' -> Kennl.Nr. über 25 gibt es nicht, nicht kopiert"));
    // 8. Heading.
    a->modell.automatischeBeschriftung = 1;
    a->edtUeberschrift->setText(TfrmKennlinienAuswerten::UeberschriftAusRoehre());
    QCoreApplication::processEvents();
    // 9.-10.
    picker->cboKennlinie->setCurrentText(QStringLiteral("1"));
    // The result does not matter here, as no curve is added after it.
    picker->cboWohinChange();
    a->PageControl1->setCurrentIndex(0);
    btnKennlinienAuswertenClick();
}

void TfrmHaupt::kurvenCsvUebernehmen()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!a)
        return;
    // Runs after the null check, so the click cannot end in the "not available" message.
    btnKennlinienAuswertenClick();
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 2);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 1);
    // Shared state that marks this load only for the length of the call; afterwards it is set to
    // 0, not to its earlier value.
    haupt().ladeModus = 1;
    a->btnCSVZurueckladenClick();
    haupt().ladeModus = 0;
}

QString TfrmHaupt::KennlinienParameterDatei()
{
    QString name = roehre().nameZuLaden;
    // A slash in a tube name would be taken as a folder separator: "A/B" becomes "A-B.KPA".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Joined without a separator, so the folder has to end with one.
    return bibliothek().globaleDatenOrdner + name + QStringLiteral(".KPA");
}

void TfrmHaupt::btnKennlinienParameterSpeichernClick()
{
    if (Prompt::frage(QStringLiteral("Soll für diese Röhre wirklich eine individuelle Kennlinienparameterdatei angelegt werden? - "
                                     "die automatische Ermittlung der Parameter wird damit abgeschaltet"),
                      QString(), Prompt::Knoepfe::JaNein)
        != Prompt::Antwort::Ja)
        return;
    const QString datei = KennlinienParameterDatei();
    KpaDatei k;
    k.version = TMyVersion().FileVersion;
    // Grid rows start at kErsteZeile but the array at 0, hence the subtraction.
    for (int c = 0; c <= 3; ++c)
        for (int r = KpaDatei::kErsteZeile; r <= KpaDatei::kLetzteZeile; ++r)
            k.zellen[c][r - KpaDatei::kErsteZeile] = grdRoehrenDaten->cell(c, r);
    // Row 64 is kept apart from the block above, and without its column 0: columns 1 to 3 go to
    // indices 0 to 2.
    for (int c = 1; c <= 3; ++c)
        k.zeile64[c - 1] = grdRoehrenDaten->cell(c, 64);
    // The callback writes the filled record to the device it is given; the result picks the
    // message below.
    const bool ok = TagDateiSchreiben(datei, [&k](QIODevice &d) { KpaDateiSchreiben(d, k); });
    MeldungStilNormal();
    if (!ok) {
        Meldung(SpeicherFehlerText(datei));
        return;
    }
    Meldung(QStringLiteral("Kennlinienparameter für diese Röhre gespeichert : ") + datei);
}
