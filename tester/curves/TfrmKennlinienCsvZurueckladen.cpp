/*
 * Copies a checked curve CSV into the chart model of the evaluation window. dateiLaden only splits
 * the bytes into cells; each show then runs FormActivate, which checks them, fills both lists and
 * leaves the outcome in m_ergebnis. btnImportierenClick reads that result together with the lists,
 * check boxes and edits, so whatever stands in the dialog at the click decides what is taken over.
 * The file has to be loaded before the dialog is shown, otherwise FormActivate returns at once and
 * an import does nothing.
 */
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Source and target list both get kSerien rows. The member pointers to the controls stay null
// until the builder handed over here has run; dateiLaden touches none of them and so does not
// depend on it.
TfrmKennlinienCsvZurueckladen::TfrmKennlinienCsvZurueckladen(QWidget *parent)
    : KurvenZuordnungsDialog(Auswertung::kSerien, Auswertung::kSerien, parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienCsvZurueckladen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienCsvZurueckladen"));
    setWindowTitle(QStringLiteral("csv-Datei importieren"));
    // The caption of an edit is named after it ("lab" for "edt") so that a language file
    // reaches it.
    auto feld = [this](const char *name, const QString &beschriftung) {
        // mid(3) cuts the "edt" off the name: "edtRName" gives the caption "labRName". An edit
        // created through this helper therefore needs a three-letter prefix.
        auto *l = new QLabel(beschriftung, this);
        l->setObjectName(QStringLiteral("lab") + QString::fromLatin1(name).mid(3));
        seite->addWidget(l);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        seite->addWidget(e);
        return e;
    };
    auto kasten = [this](const char *name, const QString &text, bool an) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(an);
        seite->addWidget(c);
        return c;
    };
    // Beside the target list: which series carry the dissipation hyperbola and the load line.
    auto *seitenLabels = new QWidget(this);
    // The labels are placed by hand, so their position follows the row height of the target grid:
    // with rows of 20 pixels PVmax sits at y = 21 * 20 + 2 = 422 and RA at 442, beside the rows of
    // series 21 and 22.
    const int zeilenhoehe = grdKopierenNach->verticalHeader()->defaultSectionSize();
    seitenLabels->setFixedSize(45, grdKopierenNach->height());
    const std::pair<const char *, const char *> labels[] = {{"labPVmax", "PVmax"}, {"labRA", "RA"}};
    for (int i = 0; i < 2; ++i) {
        auto *lb = new QLabel(QString::fromLatin1(labels[i].second), seitenLabels);
        lb->setObjectName(QString::fromLatin1(labels[i].first));
        lb->setGeometry(2, (21 + i) * zeilenhoehe + 2, 43, zeilenhoehe);
    }
    // Aligned to the top because the label positions are counted from the upper edge of the grid.
    listen->addWidget(seitenLabels, 0, Qt::AlignTop);
    // Each helper call appends to the same layout, so the order of the calls is the order on the
    // screen.
    edtRName = feld("edtRName", QStringLiteral("Röhre:"));
    chkRName = kasten("chkRName", QStringLiteral("Röhre_"), false);
    edtMessungNummer = feld("edtMessungNummer", QStringLiteral("#ID:"));
    chkID = kasten("chkID", QStringLiteral("#ID_"), false);
    edtUeberschrift = feld("edtUeberschrift", QStringLiteral("Überschrift:"));
    auto *labBemerkungen = new QLabel(QStringLiteral("Bemerkungen:"), this);
    labBemerkungen->setObjectName(QStringLiteral("labBemerkungen"));
    seite->addWidget(labBemerkungen);
    memBemerkungAuswertung = new QPlainTextEdit(this);
    memBemerkungAuswertung->setObjectName(QStringLiteral("memBemerkungAuswertung"));
    seite->addWidget(memBemerkungAuswertung);
    chkUeberschriftBemerkungen = kasten("chkUeberschriftBemerkungen", QStringLiteral("Überschrift + Bemerkungen"), true);
    chkMarkierungen = kasten("chkMarkierungen", QStringLiteral("Markierungen"), true);
    chkZeichenelemente = kasten("chkZeichenelemente", QStringLiteral("Zeichenelemente"), true);
    chkGrafikVorherLoeschen = kasten("chkGrafikVorherLoeschen", QStringLiteral("Grafik vorher löschen"), false);
    pfeilKnoepfe();
    connect(knopf("btnImportieren", QStringLiteral("importieren")), &QPushButton::clicked, this,
            &TfrmKennlinienCsvZurueckladen::btnImportierenClick);
    connect(knopf("btnAbbrechen", QStringLiteral("abbrechen")), &QPushButton::clicked, this,
            &TfrmKennlinienCsvZurueckladen::btnAbbrechenClick);
    seite->addStretch();
    tmrClose = new QTimer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    tmrClose->setInterval(1000);
    connect(tmrClose, &QTimer::timeout, this, &TfrmKennlinienCsvZurueckladen::tmrCloseTimer);
    FensterKonvention(this, QStringLiteral("KennlinienCsvZurueckladen"), Beschriftung::Unveraendert);
}

void TfrmKennlinienCsvZurueckladen::dateiLaden(const QByteArray &bytes)
{
    // The cells are only stored here. The result is reset to an error code so that geprueft()
    // stays false until FormActivate has checked the new file; a good result of the file before
    // cannot be imported by mistake.
    m_zellen = KurvenCsvZellen(bytes);
    m_geladen = true;
    m_ergebnis = KurvenCsvErgebnis{};
    m_ergebnis.fehler = 849;
}

void TfrmKennlinienCsvZurueckladen::showEvent(QShowEvent *e)
{
    KurvenZuordnungsDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienCsvZurueckladen::FormActivate()
{
    if (!m_geladen)
        return;
    // The whole file is checked before anything of it is shown or taken over.
    m_ergebnis = KurvenCsvPruefen(m_zellen);
    // The lists are left as they were and the timer closes the dialog one second after the message
    // returns. An import click within that second has no effect, since geprueft() is false.
    if (m_ergebnis.fehler != 0) {
        Prompt::zeigen(KurvenCsvFehlerText(m_ergebnis));
        tmrClose->start();
        return;
    }
    const KurvenCsvInhalt &in = m_ergebnis.inhalt;
    // Rows count from 1, the arrays from 0. A curve with at least one point gets the "Y" that the
    // import looks for; the cells of an empty one are blanked so that nothing of an earlier file
    // stays listed.
    for (int n = 1; n <= Auswertung::kSerien; ++n) {
        const bool da = m_ergebnis.anzahl[n - 1] > 0;
        grdKennlinieKopieAuswahl->setCell(0, n, da ? QStringLiteral("Y") : QString());
        grdKennlinieKopieAuswahl->setCell(1, n, da ? QString::number(m_ergebnis.anzahl[n - 1]) : QString());
        grdKennlinieKopieAuswahl->setCell(2, n, da ? in.kurven[n - 1].titel : QString());
    }
    edtRName->setText(in.roehre);
    edtUeberschrift->setText(in.ueberschrift);
    memBemerkungAuswertung->setPlainText(in.bemerkungen.join(QLatin1Char('\n')));
    edtMessungNummer->setText(in.id);
    TfrmKennlinienAuswerten *a = Auswertefenster();
    // The target rows show the present titles of the evaluation series, so the operator sees what
    // would be replaced. Without an evaluation window only the numbers appear.
    for (int t = 1; t <= Auswertung::kSerien; ++t) {
        grdKopierenNach->setCell(0, t, QString::number(t));
        grdKopierenNach->setCell(1, t, a ? a->modell.serien[t - 1].titel : QString());
    }
    actStandardcopyExecute();
}

void TfrmKennlinienCsvZurueckladen::btnImportierenClick()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!a || !geprueft())
        return;
    const KurvenCsvInhalt &in = m_ergebnis.inhalt;
    AuswerteChart &m = a->modell;
    // Deleting comes before the first write to the model, so it cannot hit anything imported
    // below.
    if (chkGrafikVorherLoeschen->isChecked())
        a->btnLoeschenClick();
    // Autoscale goes off before the axis limits of the file are set. setChecked emits no clicked
    // signal, hence the direct call of the handler.
    a->chkAutoscale->setChecked(false);
    a->chkAutoscaleClick();
    m.achsen.linksMax = in.linksMax;
    m.achsen.untenMin = in.untenMin;
    m.achsen.untenMax = in.untenMax;
    // The sign of the lower limit picks the axis kind: a range of 0 to 300 gives 1, a range of -20
    // to 0 gives -1.
    m.kurvenAchsenArt = in.untenMin >= 0.0 ? 1 : -1;
    m.referenzBreite = in.referenzBreite;
    m.referenzHoehe = in.referenzHoehe;
    for (int n = 1; n <= Auswertung::kSerien; ++n) {
        // The mark in the grid decides, not the point count of the file.
        if (grdKennlinieKopieAuswahl->cell(0, n) != QLatin1String("Y"))
            continue;
        const int ziel = zuordnung.ziel(n, Auswertung::kSerien);
        if (ziel == 0) {
            // A shifted mapping can point past the last series: that curve is left out.
            a->MemoZeileAnhaengenText(QStringLiteral("Kurve ") + QString::number(n) + QStringLiteral(" -> Kennl.Nr. ")
                                      + QString::number(zuordnung.zeile(n).nachNr)
                                      + QStringLiteral(" gibt es nicht, nicht importiert"));
            continue;
        }
        AuswerteSerie &s = m.serien[ziel - 1];
        QString titel;
        // Prefixes are put before the title in a fixed order. With both boxes ticked, name "ABC",
        // number "17" and title "Ia" the series is called "ABC_#ID_17_Ia".
        if (chkRName->isChecked())
            titel += edtRName->text() + QLatin1Char('_');
        if (chkID->isChecked())
            titel += QStringLiteral("#ID_") + edtMessungNummer->text() + QLatin1Char('_');
        titel += grdKennlinieKopieAuswahl->cell(2, n);
        s.titel = titel;
        s.inLegende = true;
        // The old points go first, so the imported curve replaces the series instead of being
        // added to it.
        s.punkte.clear();
        for (const QPointF &p : in.kurven[n - 1].punkte)
            s.punktEinfuegen(p.x(), p.y());
        // Handling pending events after each curve lets its repaint appear before the next one is
        // copied.
        a->chartAktualisieren(ziel);
        QCoreApplication::processEvents();
    }
    if (chkUeberschriftBemerkungen->isChecked()) {
        a->edtUeberschrift->setText(edtUeberschrift->text());
        a->memBemerkungAuswertung->setPlainText(memBemerkungAuswertung->toPlainText());
    }
    if (chkMarkierungen->isChecked()) {
        m.aktuelleMarkierung = in.aktuelleMarkierung;
        for (int i = 0; i < Auswertung::kMarkierungen; ++i)
            m.markierungen[i] = in.markierungen[i];
    }
    if (chkZeichenelemente->isChecked()) {
        GridWidget *z = a->grdZeichnen;
        // Old texts are blanked from row 1 on, before the row count changes; row 0 is left alone.
        for (int r = 1; r < z->rowCount(); ++r)
            for (int c = 0; c < z->colCount(); ++c)
                z->setCell(c, r, QString());
        z->setRowCount(static_cast<int>(in.zeichnen.size()));
        for (int r = 1; r + 1 < in.zeichnen.size(); ++r)
            for (int c = 0; c < KurvenCsv::kZeichnenSpalten; ++c)
                z->setCell(c, r, in.zeichnen[r].value(c));
        // Runs after the texts are in place: columns 5 and 6 go back to white first, so no colour
        // of the former rows remains, and are then handed to the colour method of the evaluation
        // window.
        for (int r = 1; r < z->rowCount(); ++r)
            for (int c : {5, 6}) {
                z->setCellColor(c, r, Qt::white);
                a->grdZeichnenGetCellColor(c, r);
            }
    }
    // The number is taken over whatever the check boxes say; chkID only governs the title prefix.
    a->edtMessungNummer->setText(edtMessungNummer->text());
    a->chartAktualisieren();
    a->actSkalierenExecute();
    QCoreApplication::processEvents();
    close();
    a->MemoZeileAnhaengenText(Meldungstext(848));
}

void TfrmKennlinienCsvZurueckladen::btnAbbrechenClick()
{
    close();
}

void TfrmKennlinienCsvZurueckladen::tmrCloseTimer()
{
    // A QTimer repeats by default. Left running, it would fire again every second and close the
    // dialog the next time it is shown.
    tmrClose->stop();
    close();
}
