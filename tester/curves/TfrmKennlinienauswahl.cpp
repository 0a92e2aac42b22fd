/*
 * Loads one measured curve into an editable value table and puts its points into a series of the
 * evaluation window. A choice in the lists runs cboWohinChange, which checks the texts, remembers
 * the target in m_ziel and refills the table; adding and deleting then work on that m_ziel, not on
 * the text now in the list. The table can also be exchanged with the clipboard and with .rkl
 * files. While the dialog is open, an application-wide event filter steers Insert and Delete to
 * the table; done() removes it again.
 */
#include "tester/curves/TfrmKennlinienauswahl.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvenauswahl.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
// The lists are editable, so their text can be anything and is checked in cboWohinChange.
// Selecting the first entry gives them a valid start value.
QComboBox *liste(QWidget *eltern, const char *name, const QStringList &eintraege)
{
    auto *c = new QComboBox(eltern);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(eintraege);
    c->setCurrentIndex(0);
    return c;
}
} // namespace

TfrmKennlinienauswahl::TfrmKennlinienauswahl(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienauswahl::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienauswahl"));
    setWindowTitle(QStringLiteral(" - Kennlinie auswählen"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    auto *l = new QVBoxLayout(this);
    auto *wahl = new QGridLayout;
    QStringList arten;
    for (const char *a : KurvenAuswahl::kArten)
        arten.append(QString::fromLatin1(a));
    QStringList ziele;
    // The list offers 1 to 20; numbers up to 25 can still be typed, as the check in cboWohinChange
    // admits them.
    for (int i = 1; i <= 20; ++i)
        ziele.append(QString::number(i));
    cboEinAus = liste(this, "cboEinAus", arten);
    cboSystem = liste(this, "cboSystem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cboKennlinie = liste(this, "cboKennlinie", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cboAnodenG2Strom = liste(this, "cboAnodenG2Strom", {QStringLiteral("Anodenstrom"), QStringLiteral("G2-Strom")});
    cboWohin = liste(this, "cboWohin", ziele);
    edtBezeichnungKennlinie = new QLineEdit(this);
    edtBezeichnungKennlinie->setObjectName(QStringLiteral("edtBezeichnungKennlinie"));
    UpDownLinienbreite = new QSpinBox(this);
    UpDownLinienbreite->setObjectName(QStringLiteral("UpDownLinienbreite"));
    // The lower limit lifts the start value of the spin box from 0 to 1, which is why the label
    // beside it can begin with a fixed "1".
    UpDownLinienbreite->setRange(1, 3);
    labLinienbreitePixel = new QLabel(QStringLiteral("1"), this);
    labLinienbreitePixel->setObjectName(QStringLiteral("labLinienbreitePixel"));
    // An entry without a control is a section heading and leaves column 1 empty. The position
    // gives both the grid row and the object name: "von:" is labFeld1, the line width labFeld9. An
    // entry put in between renames all captions after it, and a language file would then reach the
    // wrong ones.
    const QList<QPair<QString, QWidget *>> felder = {
        {QStringLiteral("von:"), nullptr},
        {QStringLiteral("Kennlinienart:"), cboEinAus},
        {QStringLiteral("System Nr."), cboSystem},
        {QStringLiteral("Kennlinie Nr."), cboKennlinie},
        {QStringLiteral("welchen Strom:"), cboAnodenG2Strom},
        {QStringLiteral("nach:"), nullptr},
        {QStringLiteral("Kennl.Nr.:"), cboWohin},
        {QStringLiteral("Bezeichnung/Legende:"), edtBezeichnungKennlinie},
        {QStringLiteral("Linienbreite (Pixel):"), UpDownLinienbreite},
    };
    for (int i = 0; i < felder.size(); ++i) {
        // Named so that a language file reaches the captions.
        auto *beschriftung = new QLabel(felder[i].first, this);
        beschriftung->setObjectName(QStringLiteral("labFeld%1").arg(i + 1));
        wahl->addWidget(beschriftung, i, 0);
        if (felder[i].second)
            wahl->addWidget(felder[i].second, i, 1);
    }
    // The pixel label belongs to the spin box, so the line width has to remain the last entry of
    // the list above.
    wahl->addWidget(labLinienbreitePixel, felder.size() - 1, 2);
    l->addLayout(wahl);
    grdWertetabelle = new GridWidget(this, KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    grdWertetabelle->setObjectName(QStringLiteral("grdWertetabelle"));
    grdWertetabelle->horizontalHeader()->setDefaultSectionSize(35);
    grdWertetabelle->verticalHeader()->setDefaultSectionSize(21);
    KurvenAuswahl::tabelleLeeren(*grdWertetabelle);
    // The current row stays above the scroll bar.
    grdWertetabelle->hoeheFuerAlleZeilen();
    l->addWidget(grdWertetabelle);
    auto *knoepfe = new QGridLayout;
    auto knopf = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default; switched off, Enter in a list or edit does not
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *hinzufuegen = knopf("btnKennlinieHinzufuegen", QStringLiteral("Kennlinie hinzufuegen"));
    QPushButton *loeschen = knopf("btnKennlinieLoeschen", QStringLiteral("Kennlinie löschen"));
    QPushButton *ok = knopf("btnOK", QStringLiteral("&OK, zurück"));
    QPushButton *einfuegen = knopf("btnZwischenablageWertetabelle", QStringLiteral("Zwischenablage->Wertetabelle"));
    QPushButton *leeren = knopf("btnWerteInTabelleLoeschen", QStringLiteral("Werte in Tabelle löschen"));
    QPushButton *kopieren = knopf("btnWertetabelleClipboard", QStringLiteral("Wertetabelle->Zwischenablage"));
    QPushButton *speichern = knopf("btnWertetabelleSpeichern", QStringLiteral("Wertetabelle speichern"));
    QPushButton *laden = knopf("btnWertetabelleLaden", QStringLiteral("Wertetabelle laden"));
    knoepfe->addWidget(hinzufuegen, 0, 0);
    knoepfe->addWidget(loeschen, 0, 1);
    knoepfe->addWidget(ok, 0, 2);
    knoepfe->addWidget(einfuegen, 1, 0);
    knoepfe->addWidget(leeren, 1, 1);
    knoepfe->addWidget(kopieren, 1, 2);
    knoepfe->addWidget(speichern, 2, 0);
    knoepfe->addWidget(laden, 2, 1);
    l->addLayout(knoepfe);

    // The lock is asked only on this way in. Code that calls btnKennlinieHinzufuegenClick directly
    // goes past it.
    connect(hinzufuegen, &QPushButton::clicked, this, [this] {
        if (!KennlinienlaufSperrt(QStringLiteral("Kennlinie hinzufuegen")))
            btnKennlinieHinzufuegenClick();
    });
    connect(loeschen, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnKennlinieLoeschenClick);
    connect(ok, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnOKClick);
    connect(einfuegen, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnZwischenablageWertetabelleClick);
    connect(leeren, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnWerteInTabelleLoeschenClick);
    connect(kopieren, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnWertetabelleClipboardClick);
    connect(speichern, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnWertetabelleSpeichernClick);
    connect(laden, &QPushButton::clicked, this, &TfrmKennlinienauswahl::btnWertetabelleLadenClick);
    connect(UpDownLinienbreite, &QSpinBox::valueChanged, this, &TfrmKennlinienauswahl::UpDownLinienbreiteClick);
    // The five lists share one change handler; an operator's choice runs it.
    for (QComboBox *c : {cboEinAus, cboSystem, cboKennlinie, cboAnodenG2Strom, cboWohin})
        connect(c, &QComboBox::activated, this, [this] { cboWohinChange(); });
    // Runs last, when all controls exist and carry their names.
    FormCreate();
}

void TfrmKennlinienauswahl::FormCreate()
{
    resize(900, 330);
    FensterKonvention(this, QStringLiteral("Kennlinienauswahl"), Beschriftung::Direkt);
}

TfrmKennlinienAuswerten *TfrmKennlinienauswahl::auswertung() const
{
    return Auswertefenster();
}

void TfrmKennlinienauswahl::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The filter sits on the application because a cell editor or edit field handles these keys
    // itself and would not pass them up to the dialog. Installing it again on a repeated show does
    // not double it, since Qt keeps one entry per filter object.
    QCoreApplication::instance()->installEventFilter(this);
    FormActivate();
}

void TfrmKennlinienauswahl::FormActivate()
{
    // Each call takes the focus from the control before, so it ends in the legend field.
    if (isVisible())
        for (QWidget *w : std::initializer_list<QWidget *>{cboEinAus, cboSystem, cboKennlinie, cboAnodenG2Strom, cboWohin,
                                                           edtBezeichnungKennlinie})
            w->setFocus();
    // Headings and table are set up once per opening. A further activation keeps the values the
    // operator has entered; done() resets the flag.
    if (m_ersteAktivierung)
        return;
    m_ersteAktivierung = 1;
    grdWertetabelle->setCell(0, 0, QStringLiteral("Meßwert Nr."));
    grdWertetabelle->setCell(0, 1, QStringLiteral("gesendet:"));
    grdWertetabelle->setCell(0, 2, QStringLiteral("gemessen:"));
    grdWertetabelle->resizeColumnToContents(0);
    cboWohinChange();
}

// Returns false after a message if a text is no number or out of range; target, shared state and
// table then keep their former values. True means the input was valid, even if the table was not
// reloaded.
bool TfrmKennlinienauswahl::cboWohinChange()
{
    // Every list text is checked before anything is taken over.
    struct Feld {
        // The order of the entries matters: below, index 0 is read as target, 1 as system and 2 as
        // curve. The loop runs by reference so that each parsed number stays in its entry.
        QComboBox *liste;
        const char *name;
        int von, bis;
        qint32 wert = 0;
    } felder[] = {{cboWohin, "Kennl.Nr.", 1, 25}, {cboSystem, "System Nr.", 1, 3}, {cboKennlinie, "Kennlinie Nr.", 1, 3}};
    for (Feld &f : felder)
        if (!EingabeNachInt(f.liste->currentText(), f.wert) || f.wert < f.von || f.wert > f.bis) {
            // A "4" typed as the system is reported with the field name, the text itself and the
            // limits 1 and 3.
            Prompt::zeigen(QString::fromLatin1(f.name) + QStringLiteral(": '") + f.liste->currentText()
                           + QStringLiteral("' ist keine ganze Zahl von ") + QString::number(f.von)
                           + QStringLiteral(" bis ") + QString::number(f.bis));
            return false;
        }
    m_ziel = felder[0].wert;
    TfrmKennlinienAuswerten *a = auswertung();
    Kurvensatz &k = kurvensatz();
    if (a)
        k.serieIa = a->kurvenSerie(m_ziel);
    // With this mark on the evaluation window only the target is taken over; table and selected
    // curve stay as they are.
    if (a && a->property("tag").toInt() == 1)
        return true;
    k.art = KurvenAuswahl::artIndex(cboEinAus->currentText(), k.art);
    KurvenAuswahl::Wahl w;
    w.art = cboEinAus->currentText();
    w.system = felder[1].wert;
    w.kurve = felder[2].wert;
    w.anodenstrom = cboAnodenG2Strom->currentText() == QLatin1String("Anodenstrom");
    // The choice goes into the shared tube and curve state as well, so it takes effect beyond this
    // dialog.
    roehre().aktuellesSystem = w.system;
    k.kurve = w.kurve;
    // System and curve serve directly as indices; the check above keeps them within 1 to 3. An
    // entry without a series gives an empty title.
    const KurvenSerie *basis = k.serienIa[w.system][k.art][w.kurve];
    const QString basisTitel = basis ? basis->titel() : QString();
    if (hauptUmgebung())
        roehre().wechselHeizungOffset = TextNachDouble(messmodell().roehrenDaten().cell(w.system, 65));
    // The heater offset counts only in AC simulation, otherwise the table is loaded with 0. In the
    // main environment it has just been read for the chosen system; elsewhere the value already
    // stored is used.
    w.offset = k.acSimulation == 1 ? roehre().wechselHeizungOffset : 0.0;
    QString praefix;
    KurvenAuswahl::laden(*grdWertetabelle, k, k.art, w, &praefix);
    // The legend is overwritten only with automatic labelling on and a prefix returned by the
    // loading; otherwise the operator's own text stays.
    if (a && a->modell.automatischeBeschriftung == 1 && !praefix.isEmpty())
        edtBezeichnungKennlinie->setText(praefix + basisTitel);
    return true;
}

// Returns true only if the series was filled. A missing evaluation window, a cell that fails the
// check or a target without a series ends it before anything is changed.
bool TfrmKennlinienauswahl::btnKennlinieHinzufuegenClick()
{
    TfrmKennlinienAuswerten *a = auswertung();
    if (!a)
        return false;
    int spalte = 0, zeile = 0;
    // The check hands back column and row of the cell it rejects; the message is built from the
    // heading in column 0 of that row and the cell text.
    if (!KurvenAuswahl::pruefen(*grdWertetabelle, spalte, zeile)) {
        Prompt::zeigen(EingabeFehlerMeldung(grdWertetabelle->cell(0, zeile), grdWertetabelle->cell(spalte, zeile)));
        return false;
    }
    AuswerteSerie *s = a->modell.serie(m_ziel);
    if (!s)
        return false;
    Kurvensatz &k = kurvensatz();
    k.serieIa = a->kurvenSerie(m_ziel);
    // Emptying the series first makes a repeated click replace the curve rather than add its
    // points a second time.
    s->punkte.clear();
    const QString bezeichnung = edtBezeichnungKennlinie->text();
    // An empty name is stored as one blank, so an added series never has an empty title, unlike a
    // deleted one.
    s->titel = bezeichnung.isEmpty() ? QStringLiteral(" ") : bezeichnung;
    s->inLegende = true;
    s->breite = UpDownLinienbreite->value();
    k.farbe = s->farbe;
    for (const QPointF &p : KurvenAuswahl::gueltigePunkte(*grdWertetabelle))
        s->punktEinfuegen(p.x(), p.y());
    // Series 1 alone also gets its table values copied into serie1Kopie.
    if (m_ziel == 1)
        KurvenAuswahl::alleWerte(*grdWertetabelle, a->modell.serie1Kopie);
    a->chartAktualisieren(m_ziel);
    if (a->chkAutoscale->isChecked()) {
        // The slider runs against the axis: the higher the maximum, the smaller its value. With a
        // limit of 500 and an axis maximum of 120.5 it is set to trunc(501 - 120.5) = 380. The
        // maximum is read after the chart update, so the new curve is already drawn.
        a->trkMaximum->setValue(static_cast<int>(
            std::trunc(TfrmKennlinienAuswerten::trackbarGrenze() + 1 - a->achseLinks->max())));
        QCoreApplication::processEvents();
        // Ticked again after the events have run, so autoscale is on whatever the moved slider has
        // set off meanwhile. The handler is called directly because setChecked emits no clicked.
        a->chkAutoscale->setChecked(true);
        a->chkAutoscaleClick();
    }
    // Adding a curve turns the grid lines on, even if they had been switched off.
    a->chkGitterlinien->setChecked(true);
    a->chkGitterlinienClick();
    return true;
}

void TfrmKennlinienauswahl::btnKennlinieLoeschenClick()
{
    TfrmKennlinienAuswerten *a = auswertung();
    if (!a || !a->modell.serie(m_ziel))
        return;
    // The series object stays in the model with its colour and width; only points, title and
    // legend entry go, so the number can be filled again.
    AuswerteSerie *s = a->modell.serie(m_ziel);
    s->punkte.clear();
    s->titel.clear();
    s->inLegende = false;
    a->chartAktualisieren(m_ziel);
}

void TfrmKennlinienauswahl::btnWerteInTabelleLoeschenClick()
{
    KurvenAuswahl::tabelleLeeren(*grdWertetabelle);
}

void TfrmKennlinienauswahl::btnWertetabelleClipboardClick()
{
    QApplication::clipboard()->setText(KurvenAuswahl::zwischenablageText(*grdWertetabelle));
}

void TfrmKennlinienauswahl::btnZwischenablageWertetabelleClick()
{
    // Qt reports -1 when the table has no current cell; pasting then starts at column 0, row 0.
    const int spalte = std::max(0, grdWertetabelle->currentColumn());
    const int zeile = std::max(0, grdWertetabelle->currentRow());
    KurvenAuswahl::zwischenablageEinfuegen(QApplication::clipboard()->text(), *grdWertetabelle, spalte, zeile);
}

// Builds the start path for both file dialogs, with the wildcard at its end. If the first
// directory text is missing or shorter than two characters, the Messdaten folder below the program
// folder is used. messdatenOrdner is joined without a separator and so must end with one.
QString TfrmKennlinienauswahl::rklVorschlag() const
{
    const BibliothekZustand &b = bibliothek();
    if (b.verzeichnisTexte.value(0).size() < 2)
        return b.programmordner + QStringLiteral("/Messdaten/*.rkl");
    return b.messdatenOrdner + QStringLiteral("*.rkl");
}

namespace {
const QString kRklFilter = QStringLiteral("Röhrenkennlinie - tube curve (*.rkl)");
} // namespace

void TfrmKennlinienauswahl::btnWertetabelleSpeichernClick()
{
    QString datei = Prompt::aktuell().dateiSpeichern(QStringLiteral("Wertetabelle speichern"), rklVorschlag(), kRklFilter);
    if (!datei.isEmpty()) {
        // The ending is added only where there is none: "kurve" becomes "kurve.rkl", while
        // "kurve.txt" stays.
        if (QFileInfo(datei).suffix().isEmpty())
            datei += QStringLiteral(".rkl");
        const QByteArray text = KurvenAuswahl::rklText(*grdWertetabelle);
        // The writer reports success only if all bytes were accepted, so a short write leads to
        // the same message as a failed one.
        if (!GanzeDatei::schreiben(datei, [&text](QIODevice &d) { return d.write(text) == text.size(); }))
            Prompt::zeigen(SpeicherFehlerText(datei));
    }
    // Called after a cancelled file dialog too, as in the loading below.
    programmordnerZurueck();
}

void TfrmKennlinienauswahl::btnWertetabelleLadenClick()
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QStringLiteral("Wertetabelle laden"), rklVorschlag(), kRklFilter);
    if (!datei.isEmpty()) {
        QFile f(datei);
        // At most 1 << 20 = 1048576 bytes are read, which bounds the memory used for a wrongly
        // chosen file. A file that cannot be opened and one with other content give the same
        // message.
        if (!f.open(QIODevice::ReadOnly) || !KurvenAuswahl::rklLesen(f.read(1 << 20), *grdWertetabelle))
            Prompt::zeigen(QStringLiteral("Datei '") + datei + QStringLiteral("' ist keine Wertetabelle (.rkl)"));
    }
    programmordnerZurueck();
}

// Insert and Delete act on the column of the current cell. The return value tells both callers
// whether the key is used up; other keys give false and go their normal way.
bool TfrmKennlinienauswahl::FormKeyDown(int taste)
{
    const int spalte = grdWertetabelle->currentColumn();
    if (taste == Qt::Key_Insert) {
        KurvenAuswahl::einfuegen(*grdWertetabelle, spalte);
        return true;
    }
    if (taste == Qt::Key_Delete) {
        KurvenAuswahl::entfernen(*grdWertetabelle, spalte);
        return true;
    }
    return false;
}

void TfrmKennlinienauswahl::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

bool TfrmKennlinienauswahl::eventFilter(QObject *o, QEvent *e)
{
    // Key preview: Insert and Delete act on the table whichever control of the window has
    // the focus, also a cell being edited (its edit is taken over first).
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        // The cast holds because the condition above admits widgets only.
        auto *w = static_cast<QWidget *>(o);
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // The filter sees the keys of all windows of the program; this test limits it to the
        // dialog and its children, so Insert and Delete keep their meaning elsewhere.
        if ((w == this || isAncestorOf(w)) && (taste == Qt::Key_Insert || taste == Qt::Key_Delete)) {
            if (w != grdWertetabelle && grdWertetabelle->isAncestorOf(w))
                grdWertetabelle->setFocus();
            // Returning true ends the event here. Passed on, it could reach keyPressEvent and
            // change the table a second time.
            if (FormKeyDown(taste))
                return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmKennlinienauswahl::UpDownLinienbreiteClick()
{
    labLinienbreitePixel->setText(QString::number(UpDownLinienbreite->value()));
}

void TfrmKennlinienauswahl::btnOKClick()
{
    accept();
}

// OK, Esc and the close box all pass through here. It undoes what showing the dialog set up: the
// filter leaves the application, and the cleared flag lets the next opening check the lists and
// load the table afresh.
void TfrmKennlinienauswahl::done(int r)
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_ersteAktivierung = 0;
    QDialog::done(r);
}
