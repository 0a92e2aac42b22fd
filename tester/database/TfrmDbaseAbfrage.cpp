/*
 * Takes a query from 27 slots, hands it to the engine, has it run and leaves the hits in grdIndex.
 * Controls and definition are two copies: formNachDefinition writes one way, definitionZeigen the
 * other. Each show runs FormActivate, which loads the last query or starts Timer2 to carry out a
 * request left in roehrenDb(). The caller reads the outcome from dbase().abfrageErgebnis: 1 after
 * a run, 0 after a cancel, -1 when the criteria did not pass. A run lets events through, so OK,
 * save, load and cancel return at once while m_laeuft is set.
 */
#include "tester/database/TfrmDbaseAbfrage.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/warten.h"
#include "platform/prompt.h"
#include "tester/database/abfrage.h"
#include "tester/database/roehrendbzustand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Written after each run that passed the check and loaded by an activation without a request, so
// the form opens with the query last run.
const QString kLetzteAbfrage = QStringLiteral("LetzteAbfrage.dba");

// Slots 3r of the rows are values (plain edits); all others are drop-down lists.
bool istWert(int n)
{
    // Slots 1, 2, 3 are field, operator and value of the first row, 22, 23, 24 those of the
    // eighth. Slot 6 leaves remainder 0 and is a value; 27 does too, but the limit keeps it out.
    return n <= 24 && n % 3 == 0;
}

bool istFeldname(int n)
{
    // The sort slots 25 to 27 take field names whatever their remainder. The three tests split
    // 1..27 without overlap.
    return (n <= 24 && n % 3 == 1) || n >= 25;
}

bool istOperator(int n)
{
    return n <= 24 && n % 3 == 2;
}

} // namespace

TfrmDbaseAbfrage::TfrmDbaseAbfrage(QWidget *parent) : QDialog(parent)
{
    QPointer<TfrmDbaseAbfrage> ich(this);
    // The QPointer turns null when the form is destroyed, so a late call skips exec() and returns
    // the result last stored.
    dbase().abfrageFenster = [ich] {
        if (ich)
            ich->exec();
        return dbase().abfrageErgebnis;
    };
    // Until fensterBauen has run, the control pointers are not usable; methods that touch them
    // need the first show behind them.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmDbaseAbfrage::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmDbaseAbfrage"));
    setWindowTitle(QStringLiteral("Datenbankabfrage"));
    auto label = [this](const QString &text, const QString &name = {}) {
        auto *l = new QLabel(text, this);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QHBoxLayout;
    haupt->addLayout(kopf);
    // Captions are named so that a language file reaches them.
    kopf->addWidget(label(QStringLiteral("Datenbank:"), QStringLiteral("labDatenbank")));
    labDateiName = label(QString(), QStringLiteral("labDateiName"));
    kopf->addWidget(labDateiName);
    kopf->addStretch();

    for (int n = 1; n <= 27; ++n) {
        QWidget *w;
        if (istWert(n)) {
            w = new QLineEdit(this);
        } else {
            auto *c = new QComboBox(this);
            // Editable, so that setCurrentText can show a text missing from the list, such as a
            // field name from a loaded query; NoInsert keeps typed texts from becoming entries.
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            w = c;
        }
        w->setObjectName(QStringLiteral("cbo%1").arg(n));
        cbo[n] = w;
    }

    // Eight rows in four pairs: [ (1 und 2) oder (3 und 4) oder (5 und 6) ] und (7 und 8).
    auto *raster = new QGridLayout;
    haupt->addLayout(raster);
    const char *vor[8] = {"[ (", "", "(", "", "(", "", "(", ""};
    const char *nach[8] = {"", ")", "", ")", "", ") ]", "", ")"};
    const char *zwischen[7] = {"und", "oder", "und", "oder", "und", "und", "und"};
    // Query row r lands in grid row 2r and the link word after it in 2r + 1. The eighth row takes
    // 14 and has no link after it, so the wildcard hint gets 15. With r = 2 the controls are
    // cbo[7], cbo[8] and cbo[9].
    int zeile = 0;
    for (int r = 0; r < 8; ++r) {
        raster->addWidget(label(QString::fromLatin1(vor[r])), zeile, 0);
        raster->addWidget(cbo[3 * r + 1], zeile, 1);
        raster->addWidget(cbo[3 * r + 2], zeile, 2);
        raster->addWidget(cbo[3 * r + 3], zeile, 3);
        raster->addWidget(label(QString::fromLatin1(nach[r])), zeile, 4);
        ++zeile;
        if (r < 7)
            raster->addWidget(label(QString::fromLatin1(zwischen[r]), QStringLiteral("labVerknuepfung%1").arg(r + 1)), zeile++, 0, 1, 2);
    }
    raster->setColumnStretch(1, 2);
    raster->setColumnStretch(3, 3);
    raster->addWidget(label(QStringLiteral("Wildcards * ? sind erlaubt."), QStringLiteral("labWildcards")), zeile++, 3);

    auto *sortierung = new QHBoxLayout;
    haupt->addLayout(sortierung);
    sortierung->addWidget(label(QStringLiteral("Sortierkriterien:"), QStringLiteral("labSortierung")));
    for (int n = 25; n <= 27; ++n)
        sortierung->addWidget(cbo[n]);
    // Hidden but still a full slot: the loops over 1..27 read and set it, so a third sort field of
    // a loaded definition is handed back with the others.
    cbo[27]->hide();

    haupt->addWidget(label(QStringLiteral("Bemerkungen:"), QStringLiteral("labBemerkungen")));
    edtBeschreibung1 = new QLineEdit(this);
    edtBeschreibung1->setObjectName(QStringLiteral("edtBeschreibung1"));
    edtBeschreibung2 = new QLineEdit(this);
    edtBeschreibung2->setObjectName(QStringLiteral("edtBeschreibung2"));
    haupt->addWidget(edtBeschreibung1);
    haupt->addWidget(edtBeschreibung2);

    auto *optionen = new QHBoxLayout;
    haupt->addLayout(optionen);
    chkGrossKlein = new QCheckBox(QString::fromUtf8("Groß-Kleinschreibung bei der Suche berücksichtigen"), this);
    chkGrossKlein->setObjectName(QStringLiteral("chkGrossKlein"));
    optionen->addWidget(chkGrossKlein);
    optionen->addStretch();
    labReiter = label(QStringLiteral("gehe zu Reiter:"), QStringLiteral("labReiter"));
    edtReiter = new QLineEdit(QStringLiteral("0"), this);
    edtReiter->setObjectName(QStringLiteral("edtReiter"));
    // Accepts up to two digits or nothing; an empty field reads as 0 through toInt().
    edtReiter->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtReiter));
    edtReiter->setMaximumWidth(40);
    optionen->addWidget(labReiter);
    optionen->addWidget(edtReiter);

    auto *fortschritt = new QHBoxLayout;
    haupt->addLayout(fortschritt);
    labMeldung = label(QString(), QStringLiteral("labMeldung"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    fortschritt->addWidget(labMeldung);
    fortschritt->addWidget(ProgressBar1, 1);
    labMeldung->hide();
    ProgressBar1->hide();

    grdIndex = new TrefferGrid(this);
    grdIndex->setObjectName(QStringLiteral("grdIndex"));

    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    auto knopf = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in an edit would
        // then press one of them.
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
        return b;
    };
    btnSpeichern = knopf("btnSpeichern", QStringLiteral("Abfrage &speichern"));
    btnLaden = knopf("btnLaden", QStringLiteral("Abfrage &laden"));
    btnLoeschen = knopf("btnLoeschen", QStringLiteral("Felder &leeren"));
    knoepfe->addStretch();
    btnOK = knopf("btnOK", QStringLiteral("&OK"));
    btnAbbrechen = knopf("btnAbbrechen", QStringLiteral("&abbrechen"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // FormActivate starts this timer with 100 ms, which replaces the interval set here.
    Timer2->setInterval(0);

    connect(Timer1, &QTimer::timeout, this, &TfrmDbaseAbfrage::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfrmDbaseAbfrage::Timer2Timer);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDbaseAbfrage::btnOKClick);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmDbaseAbfrage::btnSpeichernClick);
    connect(btnLaden, &QPushButton::clicked, this, &TfrmDbaseAbfrage::btnLadenClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmDbaseAbfrage::btnLoeschenClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmDbaseAbfrage::btnAbbrechenClick);
    connect(chkGrossKlein, &QCheckBox::clicked, this, &TfrmDbaseAbfrage::chkGrossKleinClick);

    resize(620, 620);
    // Scaled only in the database program, at its first activation (see FormActivate).
    OnCreateMeldung(QStringLiteral("DbaseAbfrage"));
}

QString TfrmDbaseAbfrage::cboText(int n) const
{
    if (n < 1 || n > 27)
        return {};
    // Value slots are line edits and the rest combo boxes, as fensterBauen made them, so whatever
    // is no QLineEdit can be cast without a check.
    if (auto *e = qobject_cast<QLineEdit *>(cbo[n]))
        return e->text();
    return static_cast<QComboBox *>(cbo[n])->currentText();
}

void TfrmDbaseAbfrage::cboSetzen(int n, const QString &text)
{
    if (n < 1 || n > 27)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(cbo[n]))
        e->setText(text);
    else
        static_cast<QComboBox *>(cbo[n])->setCurrentText(text);
}

void TfrmDbaseAbfrage::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Set before FormActivate, because that is where events are let through and a close can come
    // in.
    m_imZeigen = true;
    FormActivate();
    m_imZeigen = false;
}

void TfrmDbaseAbfrage::done(int r)
{
    // The activation lets events through, so a cancel (Esc, the close box) can arrive while
    // the form is still being shown. Closed there, the window system would show it after all
    // and a modal loop would begin over the hidden form and never end; so the close comes
    // once the show is done.
    if (m_imZeigen) {
        // With the form as context object, the queued call is dropped if the form is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this, r] { done(r); }, Qt::QueuedConnection);
        return;
    }
    QDialog::done(r);
}

void TfrmDbaseAbfrage::FormActivate()
{
    RoehrenDbZustand &z = roehrenDb();
    labReiter->setVisible(z.abfrageReiterAnzeigen);
    edtReiter->setVisible(z.abfrageReiterAnzeigen);
    if (z.abfrageReiterAnzeigen && !m_skaliert) {
        // Set even when scaling is off, so the decision falls once per form. A second scaling
        // would start from sizes already scaled.
        m_skaliert = true;
        if (SkalierungAktiv())
            FensterSkalieren(this, SkalierungZaehler(), SkalierungNenner());
    }
    QCoreApplication::processEvents();
    dbase().ergebnisGrid = grdIndex;
    raise();
    activateWindow();

    chkGrossKlein->setChecked(dbase().grossKlein != 0);
    const DbaseInstanz &t = dbase().inst1;
    labDateiName->setText(t.dateiname);
    // The leading empty entry lets a field slot be emptied by choice. The lists are rebuilt at
    // each activation because the field names come from the table open at that moment.
    QStringList felder{QString()};
    for (int f = 0; f < t.anzahlFelder; ++f)
        felder << dbase_feldnameholen(f);
    for (int n = 1; n <= 27; ++n) {
        auto *c = qobject_cast<QComboBox *>(cbo[n]);
        if (!c)
            continue;
        c->clear();
        c->setCurrentText(QString());
        if (istFeldname(n))
            c->addItems(felder);
        else if (istOperator(n))
            c->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("!")});
        // Filling an empty combo box makes Qt select entry 0; without this reset each operator
        // slot would start on "=" before any query is shown.
        c->setCurrentIndex(-1);
        c->setCurrentText(QString());
    }
    // A request waits for the timer so that it runs from the event loop once the show is over. Run
    // directly here, its close would fall inside the show.
    if (!z.abfrageLadenDatei.isEmpty() || !z.abfrageSuchfeld.isEmpty())
        Timer2->start(100);
    else
        dateiLaden(kLetzteAbfrage);
    emit aktiviert();
}

// Carries out a request. A file alone is loaded and run. With a search field as well, the file is
// loaded first, then slots 1 to 3 and 25 are overwritten and its other slots stay in force. A
// search for E* in NAME puts NAME, = and E* into the first row.
void TfrmDbaseAbfrage::Timer2Timer()
{
    RoehrenDbZustand &z = roehrenDb();
    if (!z.abfrageLadenDatei.isEmpty()) {
        // Stopped before the run, whose event processing could otherwise let the timer fire again.
        Timer2->stop();
        dateiLaden(z.abfrageLadenDatei);
        z.abfrageLadenDatei.clear();
        if (z.abfrageSuchfeld.isEmpty()) {
            btnOKClick();
            // A run that passed the check has already closed the form. After a failed check it is
            // closed here, and the caller finds -1 in abfrageErgebnis.
            if (isVisible())
                done(QDialog::Accepted);
        }
    }
    if (!z.abfrageSuchfeld.isEmpty()) {
        Timer2->stop();
        cboSetzen(1, z.abfrageSuchfeld);
        cboSetzen(2, QStringLiteral("="));
        cboSetzen(3, z.abfrageSuchwert);
        cboSetzen(25, z.abfrageAnzeigefeld);
        btnOKClick();
        // btnOKClick clears the request after a passed check; clearing it here covers the failed
        // one, so the next activation does not repeat the search.
        z.abfrageSuchfeld.clear();
        z.abfrageSuchwert.clear();
        if (isVisible())
            done(QDialog::Accepted);
    }
    z.abfrageSuchwert.clear();
}

void TfrmDbaseAbfrage::formNachDefinition()
{
    // Index 0 stays unused so that array index and slot number agree. The tab number is not handed
    // over here; the save methods set it themselves.
    QString texte[28];
    for (int n = 1; n <= 27; ++n)
        texte[n] = cboText(n);
    AbfrageTexteSetzen(texte, edtBeschreibung1->text(), edtBeschreibung2->text());
}

// Counterpart of formNachDefinition, except that it covers the tab number too. The definition must
// have been filled before, as dateiLaden does.
void TfrmDbaseAbfrage::definitionZeigen()
{
    const DbaseZustand &d = dbase();
    for (int n = 1; n <= 27; ++n)
        cboSetzen(n, d.abfrageTexte[n]);
    edtReiter->setText(QString::number(d.tabNummer));
    edtBeschreibung1->setText(d.beschreibungen[0]);
    edtBeschreibung2->setText(d.beschreibungen[1]);
}

// Copies the controls into the definition and has it checked. If the check returns 1, the query is
// run, saved as the last query and the form closed; with any other value the form stays open for
// corrections.
void TfrmDbaseAbfrage::btnOKClick()
{
    // Events are processed during the run, so a second click can arrive before the first is
    // finished.
    if (m_laeuft)
        return;
    m_laeuft = true;
    RoehrenDbZustand &z = roehrenDb();
    DbaseZustand &d = dbase();
    ProgressBar1->setValue(0);
    WartenMs(100);
    ProgressBar1->show();
    labMeldung->show();
    labMeldung->setText(QLatin1Char(' ') + z.abfrageFortschrittTexte[0] + QLatin1Char(' ') + QLatin1Char(' '));
    Timer1->start();
    // Qt stacks override cursors; the single restore further down matches this call whether the
    // check passes or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    WartenMs(100);

    formNachDefinition();
    d.abfrageErgebnis = -1;
    const int pruefung = dbase_kriterienpruefen();
    QCoreApplication::processEvents();
    bool schliessen = false;
    if (pruefung == 1) {
        d.abfrageErgebnis = 1;
        dbase_abfrage(*grdIndex);
        z.abfrageLadenDatei.clear();
        z.abfrageSuchfeld.clear();
        z.abfrageSuchwert.clear();
        // The new hit list is shown from its first hit; the old position belonged to other hits.
        d.ersterTreffer = 0;
        // Has to precede the save, which takes its file name from abfragePfad. The last-query file
        // is now the current one, whatever file was loaded before.
        z.abfragePfad = kLetzteAbfrage;
        actAbfrageSpeichernExecute();
        schliessen = true;
    }
    labMeldung->hide();
    ProgressBar1->hide();
    Timer1->stop();
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    m_laeuft = false;
    // Closing comes after cursor, timer and m_laeuft are back in their idle state.
    if (schliessen && isVisible())
        done(QDialog::Accepted);
}

// Shows the engine's progress during a run. At 40 the label holds the first text followed by "40
// %"; from 100 on it holds the second text without a number.
void TfrmDbaseAbfrage::Timer1Timer()
{
    QCoreApplication::processEvents();
    const int prozent = dbase().fortschritt;
    ProgressBar1->setValue(prozent);
    const QString *texte = roehrenDb().abfrageFortschrittTexte;
    if (prozent >= 100)
        labMeldung->setText(QLatin1Char(' ') + texte[1] + QLatin1Char(' '));
    else
        labMeldung->setText(QLatin1Char(' ') + texte[0] + QLatin1Char(' ') + QLatin1Char(' ') + QString::number(prozent)
                            + QStringLiteral(" %  "));
}

// Reads the controls afresh and saves under roehrenDb().abfragePfad, so the path must be set
// before the call.
void TfrmDbaseAbfrage::actAbfrageSpeichernExecute()
{
    formNachDefinition();
    dbase().tabNummer = edtReiter->text().toInt();
    dbase_abfragespeichern(roehrenDb().abfragePfad);
}

void TfrmDbaseAbfrage::btnSpeichernClick()
{
    if (m_laeuft)
        return;
    const QString gewaehlt =
        Prompt::aktuell().dateiSpeichern(QStringLiteral("Abfrage speichern"), QString(), QStringLiteral("*.dba (*.dba)"));
    // An empty name means the file dialog was cancelled; nothing has been changed up to here.
    if (gewaehlt.isEmpty())
        return;
    const QString pfad = AbfrageDateiname(gewaehlt);
    formNachDefinition();
    dbase().tabNummer = edtReiter->text().toInt();
    // Only a query that reached its file becomes the current one.
    if (dbase_abfragespeichern(pfad) == 0) {
        roehrenDb().abfragePfad = pfad;
        Prompt::zeigen(pfad + QStringLiteral(" - gespeichert"));
    } else {
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + pfad + QStringLiteral("', write protected?"));
    }
}

void TfrmDbaseAbfrage::btnLadenClick()
{
    if (m_laeuft)
        return;
    // The file of a pending request takes the place of the file dialog.
    QString pfad = roehrenDb().abfrageLadenDatei;
    if (pfad.isEmpty())
        pfad = Prompt::aktuell().dateiOeffnen(QStringLiteral("Abfrage laden"), QString(), QStringLiteral("*.dba (*.dba)"));
    if (pfad.isEmpty())
        return;
    dateiLaden(pfad);
}

void TfrmDbaseAbfrage::dateiLaden(const QString &pfad)
{
    roehrenDb().abfragePfad = pfad;
    // For a query of another table the controls keep their content; with any other result they
    // show what the definition now holds.
    if (AbfrageDateiLaden(pfad) == AbfrageGeladen::AndereTabelle) {
        Prompt::zeigen(QString::fromUtf8("Abfrage gehört nicht zu Datenbank"));
        return;
    }
    definitionZeigen();
}

void TfrmDbaseAbfrage::btnLoeschenClick()
{
    // Operators return to "=" and the other slots to empty. This changes the controls alone: the
    // definition follows at the next OK or save, and the case flag is left as it is.
    for (int n = 1; n <= 27; ++n)
        cboSetzen(n, istOperator(n) ? QStringLiteral("=") : QString());
    edtBeschreibung1->clear();
    edtBeschreibung2->clear();
    edtReiter->setText(QStringLiteral("0"));
}

void TfrmDbaseAbfrage::btnAbbrechenClick()
{
    if (m_laeuft)
        return;
    // Replaces a -1 left by a failed check, so the caller sees a cancel.
    dbase().abfrageErgebnis = 0;
    done(QDialog::Rejected);
}

// Esc and the close box cancel, as the cancel button does.
void TfrmDbaseAbfrage::reject()
{
    // Leads to done() through the cancel method, so during a run Esc has no effect.
    btnAbbrechenClick();
}

void TfrmDbaseAbfrage::chkGrossKleinClick()
{
    // Written through at once, because formNachDefinition does not carry this flag. setChecked
    // does not emit clicked, so the activation does not come through here.
    dbase().grossKlein = chkGrossKlein->isChecked() ? 1 : 0;
}
