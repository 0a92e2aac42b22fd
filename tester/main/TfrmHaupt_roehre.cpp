// The main window's tube panel and tube actions: start-up tables, loading and checking a
// tube type, the tube-data grid's editor, web links and the remarks document.
#include "common/fensterposition.h"
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/dokumente.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"

#include "tester/core/messmodell.h"
#include "tester/curves/kurvensatz.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/verbindung.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "platform/zeigerinstrument.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTimer>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// Rows of the tube-data grid that hold texts; every other row takes numbers only.
bool textZeile(int r)
{
    // Rows 0, 1, 4 to 13, 37 and 51 take text; row 3 or 14, for instance, gets the number check.
    // If rows of the grid move, this list must move with them, or the editor checks the wrong
    // cells.
    return r <= 1 || (r >= 4 && r <= 13) || r == 37 || r == 51;
}

// The editor of the tube-data grid: a number cell accepts only a number in the current
// format (decimal separator of the setting, no thousands separator), so that "1.5" under
// a decimal comma cannot be taken as 15.
// It also draws each cell in the look the window's cell-colour event gives it.
class RoehrenDatenEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Receives row, column, background and font of the cell being drawn and may change the last
    // two. It may stay empty; the cell then keeps its standard look.
    std::function<void(int, int, QBrush &, QFont &)> zellenStil;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        // The base class fills the option from the model first; called after the callback, it
        // could overwrite the colours and font set there.
        QStyledItemDelegate::initStyleOption(o, i);
        if (zellenStil)
            zellenStil(i.row(), i.column(), o->backgroundBrush, o->font);
    }

public:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        // The check hangs on the line edit and is deleted with it. As it is made anew for each
        // edit, a changed decimal separator counts from the next edit on.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !textZeile(i.row()))
            e->setValidator(new QRegularExpressionValidator(ZahlMuster(), e));
        return w;
    }
    static QRegularExpression ZahlMuster()
    {
        // Escaping is needed because a plain point in a pattern matches any character. With a
        // decimal comma "-1,5", "1," and the empty text match, while "1.5" and "1,000,5" do not.
        const QString dez = QRegularExpression::escape(QString(bibliothek().dezimalTrenner));
        return QRegularExpression(QStringLiteral("^[-+]?[0-9]*(%1[0-9]*)?$").arg(dez));
    }
};

// A label that answers a click (the web links).
class KlickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> klick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The label handles the press first; klick is called for the left button only, and may be
        // empty.
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && klick)
            klick();
    }
};

// Mouse moves and hint requests over the tube-data grid (its viewport and the check boxes
// in its heading cells) go to the window's handler; the hint shown is the grid's own.
class RoehrenDatenMaus : public QObject {
public:
    // The grid is the parent and deletes this filter. The window is held as a plain pointer and
    // must outlive the grid's last mouse event.
    RoehrenDatenMaus(TfrmHaupt *f, GridWidget *g) : QObject(g), fenster(f), grid(g) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return false;
        if (e->type() == QEvent::MouseMove) {
            // The event's position is relative to the widget that received it, which may be a
            // check box. The window's handler uses columnAt and rowAt, and these expect viewport
            // coordinates.
            const QPoint p = w->mapTo(grid->viewport(), static_cast<QMouseEvent *>(e)->position().toPoint());
            fenster->grdRoehrenDatenMouseMove(p.x(), p.y());
        } else if (e->type() == QEvent::ToolTip) {
            auto *h = static_cast<QHelpEvent *>(e);
            if (grid->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(h->globalPos(), grid->toolTip(), w);
            // Ends the handling of the hint request here, so that the view does not look for a
            // hint of its own in the cell.
            return true;
        }
        // Moves are only watched: passing them on keeps the grid and its check boxes working as
        // usual.
        return false;
    }

private:
    TfrmHaupt *fenster;
    GridWidget *grid;
};

// Hints of the name fields: the control's caption or text at each mouse move.
class NamenHinweis : public QObject {
public:
    // The function is called without a test for empty, so a filter must be given a real one.
    NamenHinweis(QObject *eltern, std::function<void()> f) : QObject(eltern), bewegt(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Enter counts too, so the hint is already current when the pointer comes in and rests
        // without a further move.
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            bewegt();
        return false;
    }

private:
    std::function<void()> bewegt;
};

QString programmOrdner()
{
    // Before the program folder is known the current folder stands in for it. The load actions
    // make this folder current, so that the relative name "Valdrix.dbf" is looked up there.
    return haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner;
}

} // namespace

// Accepts a text typed into a number cell of the tube-data grid (tests use it too).
bool RoehrenDatenZahlGueltig(const QString &text)
{
    // Uses the same pattern as the cell editor, so the two cannot drift apart. An empty text or a
    // lone sign passes as well; a caller that needs a value must test for that itself.
    return RoehrenDatenEditor::ZahlMuster().match(text).hasMatch();
}

// Lays out the tube panel in a small grid and then equips grdRoehrenDaten, which must already
// exist. The object names given here are part of the contract: RoehrendatenLadenExecute and the
// socket-picture callback find their labels by these names, so renaming one leaves it unfilled
// without any message.
void TfrmHaupt::roehrenPanelAufbauen(QWidget *eltern, QLayout *layout)
{
    auto *panel = new QWidget(eltern);
    panel->setObjectName(QStringLiteral("panRoehre"));
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    auto label = [&](const char *name, int r, int c, int span = 1) {
        auto *l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, r, c, 1, span);
        return l;
    };
    edtRNameGesucht = new QLineEdit(panel);
    edtRNameGesucht->setObjectName(QStringLiteral("edtRNameGesucht"));
    g->addWidget(edtRNameGesucht, 0, 0);
    labRName = label("labRName", 0, 1);
    QFont fett = labRName->font();
    fett.setBold(true);
    labRName->setFont(fett);
    label("labKyrillisch", 0, 2);
    label("labHeizungVo", 1, 0);
    label("labHeizungA", 1, 1);
    label("labHeizart", 1, 2);
    label("labHeizQuelle", 1, 3);
    label("labSockel", 2, 0);
    label("labHeizbereich", 2, 1);
    auto *linkA = new KlickLabel(QStringLiteral("IA"), panel);
    linkA->setObjectName(QStringLiteral("labInternetA"));
    linkA->klick = [this] { labInternetAClick(); };
    g->addWidget(linkA, 2, 2);
    labInternetA = linkA;
    auto *linkB = new KlickLabel(QStringLiteral("IB"), panel);
    linkB->setObjectName(QStringLiteral("labInternetB"));
    linkB->klick = [this] { labInternetBClick(); };
    g->addWidget(linkB, 2, 3);
    labInternetB = linkB;
    for (QLabel *l : {labInternetA, labInternetB})
        l->setCursor(Qt::PointingHandCursor);
    auto *bem = label("labBemerkungen", 3, 0, 3);
    bem->setWordWrap(false);
    auto *ext = label("labExtG2", 3, 3);
    // Stays hidden until a loaded tube asks for it through extG2Sichtbar.
    ext->hide();
    // The regulation choice (rbnSpannungsregelung, rbnStromregelung) sits with the live
    // values, the soft-start choice (chkSoftstart) under the tube data.
    btnRemarksToTube = new QPushButton(QStringLiteral("remarks.pdf"), panel);
    btnRemarksToTube->setObjectName(QStringLiteral("btnRemarksToTube"));
    btnRemarksToTube->setEnabled(false);
    g->addWidget(btnRemarksToTube, 4, 3);
    auto *bild = label("picRSockelBild", 0, 3);
    bild->setFixedSize(48, 16);
    layout->addWidget(panel);

    // setItemDelegate does not take ownership, so the grid given as parent is what deletes the
    // editor.
    auto *editor = new RoehrenDatenEditor(grdRoehrenDaten);
    editor->zellenStil = [this](int r, int c, QBrush &b, QFont &f) { grdRoehrenDatenGetCellColor(r, c, b, f); };
    grdRoehrenDaten->setItemDelegate(editor);
    // The check boxes sit at the left of the heading cells; the numbers stand at the right.
    for (int c = 1; c <= 3; ++c)
        if (QTableWidgetItem *it = grdRoehrenDaten->item(0, c))
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *maus = new RoehrenDatenMaus(this, grdRoehrenDaten);
    grdRoehrenDaten->viewport()->setMouseTracking(true);
    grdRoehrenDaten->viewport()->installEventFilter(maus);
    // The boxes lie over the heading cells and receive the mouse events there themselves; without
    // their own filter the heading hints would fail above them.
    for (const char *n : {"chkSystemA", "chkSystemB", "chkSystemC"})
        if (auto *chk = grdRoehrenDaten->findChild<QCheckBox *>(QString::fromLatin1(n))) {
            chk->setMouseTracking(true);
            chk->installEventFilter(maus);
        }
    connect(grdRoehrenDaten, &QTableWidget::cellClicked, this, &TfrmHaupt::grdRoehrenDatenClickCell);
    labRName->setMouseTracking(true);
    labRName->installEventFilter(new NamenHinweis(labRName, [this] { labRNameMouseMove(); }));
    edtRNameGesucht->setMouseTracking(true);
    edtRNameGesucht->installEventFilter(new NamenHinweis(edtRNameGesucht, [this] { edtRNameGesuchtMouseMove(); }));
    // Kept as a replaceable function, so that another opener can be put in its place. The callers
    // test it for empty before using it.
    shellOeffnen = [](const QString &z) { return Shell::oeffnen(z); };

    connect(btnRemarksToTube, &QPushButton::clicked, this, &TfrmHaupt::btnRemarksToTubeClick);
    // Runs once control is back in the event loop, when buttons that the window creates after this
    // panel exist as well. Looked up right here, they could still be missing and would stay
    // unconnected.
    QTimer::singleShot(0, this, [this] {
        auto verbinden = [this](const char *name, void (TfrmHaupt::*slot)()) {
            if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
                connect(b, &QPushButton::clicked, this, slot);
        };
        verbinden("btnLaden", &TfrmHaupt::btnLadenClick);
        verbinden("btnAktRoehre", &TfrmHaupt::btnAktRoehreClick);
        verbinden("btnNeu", &TfrmHaupt::btnNeuClick);
        verbinden("btnIdentifizieren", &TfrmHaupt::btnIdentifizierenClick);
    });
}

// Builds the tube logic on the first call and returns the same object afterwards. The other
// methods go through here instead of using m_roehre directly, so none of them depends on having
// been called in a certain order.
RoehrenLogik &TfrmHaupt::roehrenLogik()
{
    if (m_roehre)
        return *m_roehre;
    m_roehre = new RoehrenLogik;
    RoehrenLogik *l = m_roehre;
    // The pointer is captured by itself because destroyed is sent from the QObject destructor,
    // when the members of the window are already gone.
    connect(this, &QObject::destroyed, [l] { delete l; });
    Messmodell &m = messmodell();
    // The logic borrows these tables from the measuring model and does not own them, so they must
    // stay in place as long as the logic is used.
    l->t.daten = &m.roehrenDaten();
    l->t.pinCheck = &m.tabelle(Messmodell::PinCheck);
    l->t.pinSchiene = &m.tabelle(Messmodell::PinSchiene);
    l->t.nameSchiene = &m.tabelle(Messmodell::NameSchiene);
    l->t.test = &m.test();
    l->t.freiePins = &m.tabelle(Messmodell::FreiePins);
    l->t.emission = &m.emission();
    // These functions capture the window, so the logic may call them only while the window exists.
    l->stil = [this](MeldungStilArt a) { MeldungStil(a); };
    l->meldung = [this](const QString &z) { Meldung(z); };
    l->logLeeren = [this] { memMeldungen->clear(); };
    l->emissionBezeichnen = [this] { grdEmissionBezeichnenExecute(); };
    l->kennlinienLegende = [this] { KennlinienLegendeExecute(); };
    // A picture that is missing or cannot be read clears the label, so the socket of the previous
    // tube does not stay. Others are fitted into its 48 by 16 pixels in proportion: 96 by 64
    // becomes 24 by 16.
    l->sockelbildLaden = [this](const QString &pfad) {
        if (auto *b = findChild<QLabel *>(QStringLiteral("picRSockelBild"))) {
            QPixmap p(pfad);
            b->setPixmap(p.isNull() ? QPixmap() : p.scaled(b->size(), Qt::KeepAspectRatio));
        }
    };
    l->bilderZeigen = [this] {
        // The picture window shows the socket pictures first, then the tube picture.
        const QString klasse = QStringLiteral("TfrmValdrixBilder");
        auto *bilder = qobject_cast<TfrmValdrixBilder *>(FensterVon(klasse));
        if (!bilder) {
            MeldungStilNormal();
            Meldung(QStringLiteral("'") + klasse + QStringLiteral("' ist in dieser Version noch nicht verfügbar"));
        } else {
            bilder->show();
            // Opened by the program, it keeps off the main window's controls.
            NebenHauptfensterZeigen(bilder, this, {frmErweiterteAnzeige()},
                                    [bilder](double faktor) { bilder->bildgroesseSetzen(faktor); });
            bilder->SockelbildLadenExecute();
            bilder->RoehrenbildLadenExecute();
        }
        // Comes last, so that the main window has the focus again after the pictures were shown.
        activateWindow();
    };
    return *l;
}

void TfrmHaupt::StarttabellenFuellen()
{
    RoehrenLogik &l = roehrenLogik();
    l.AuswahllistenFuellen();
    l.ZeilentitelSchreiben();
    l.SystemartTabellenFuellen();
}

void TfrmHaupt::GridToGlobalExecute() { roehrenLogik().GridToGlobalExecute(); }
void TfrmHaupt::RowInGridSuchenExecute() { roehrenLogik().RowInGridSuchenExecute(); }
void TfrmHaupt::RoehrenDatenPruefenExecute() { roehrenLogik().RoehrenDatenPruefenExecute(); }
void TfrmHaupt::RoehrenDatenPruefenAlleSystemeExecute() { roehrenLogik().RoehrenDatenPruefenAlleSystemeExecute(); }

// The logic loads the tube and leaves the texts in its panel structure; this method then copies
// them to the labels. If nothing was loaded the old texts stay, but the steps after that block,
// from the page change to the remarks document, run all the same.
void TfrmHaupt::RoehrendatenLadenExecute()
{
    RoehrenLogik &l = roehrenLogik();
    l.RoehrendatenLadenExecute();
    const RoehrenLogik::Panel &p = l.panel;
    auto setzen = [this](const char *name, const QString &text) {
        if (auto *lab = findChild<QLabel *>(QString::fromLatin1(name)))
            lab->setText(text);
    };
    if (p.geladen) {
        edtRNameGesucht->setText(p.rNameGesucht);
        setzen("labRName", p.rName);
        setzen("labKyrillisch", p.kyrillisch);
        setzen("labHeizungVo", p.heizungVo);
        setzen("labHeizungA", p.heizungA);
        setzen("labSockel", p.sockel);
        setzen("labInternetA", p.internetA);
        setzen("labInternetB", p.internetB);
        setzen("labBemerkungen", p.bemerkungen);
        if (auto *b = findChild<QLabel *>(QStringLiteral("labBemerkungen")))
            b->setToolTip(p.bemerkungen);
        setzen("labHeizart", p.heizart);
        setzen("labHeizQuelle", p.heizQuelle);
        setzen("labHeizbereich", p.heizbereich);
        setzen("labExtG2", p.extG2);
        if (auto *e = findChild<QLabel *>(QStringLiteral("labExtG2")))
            e->setVisible(p.extG2Sichtbar);
        // This adds to the memo and does not replace it; roehrenDatenLaden empties it before it
        // loads a tube.
        messmodell().memoAnhaengen(QStringLiteral("memFadentest"), p.fadentest);
        rbnStromregelung->setChecked(p.stromregelung);
        rbnSpannungsregelung->setChecked(!p.stromregelung);
    }
    PageControl1->setCurrentWidget(PageControl1->findChild<QWidget *>(QStringLiteral("tabMeldungen")));
    // The voltage-axis track bars of the input charts reach the G1 range of the card.
    if (roehre().trackMaximum > 0)
        kennlinienTrackMaximum(roehre().trackMaximum);
    // The power meters of the extended display name the two anodes of a double triode.
    if (TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige()) {
        const bool doppel = grdRoehrenDaten->cell(1, 1) == QLatin1String("Triode(double)");
        e->vrmPa->setCaption(doppel ? QStringLiteral("Pa1") : QStringLiteral("Pa"));
        e->vrmPg2->setCaption(doppel ? QStringLiteral("Pa2") : QStringLiteral("Pg2"));
    }
    // The document is looked for in the attachment folder of the tube just loaded. It opens by
    // itself only if the name differs from the one in remarksLetzteRoehre, which
    // btnRemarksToTubeClick sets: loading EF80 twice in a batch opens its remarks once.
    const QString pfad = QDir(RoehrenDateianlagenpfad(programmOrdner(), roehre().nameZuLaden)).filePath(QStringLiteral("remarks.pdf"));
    if (QFileInfo::exists(pfad)) {
        btnRemarksToTube->setEnabled(true);
        if (roehre().remarksLetzteRoehre != roehre().nameZuLaden)
            btnRemarksToTubeClick();
    } else {
        btnRemarksToTube->setEnabled(false);
    }
}

void TfrmHaupt::btnLadenClick()
{
    roehrenDatenLaden();
}

// Finds the name of the next tube in one of three ways and loads it. A batch with a next tube goes
// first, then a name set for a single load, and otherwise the operator searches the database. Of
// the three, only the search clears the previous measurement.
void TfrmHaupt::roehrenDatenLaden()
{
    RoehrenDaten &d = roehre();
    const StapelEinstellungen &stapel = pruefung().stapel;
    QDir::setCurrent(programmOrdner());
    if (d.stapelLauf && !stapel.edtStapel_NextTubeData.isEmpty()) {
        d.nameZuLaden = stapel.edtStapel_NextTubeData;
    } else if (!d.einmalRoehre.isEmpty()) {
        d.nameZuLaden = d.einmalRoehre;
        // Used up at once, so the following load goes back to the usual search.
        d.einmalRoehre.clear();
    } else {
        // Forgetting the last remarks outside a batch lets them open again even if the same tube
        // is chosen once more.
        if (!d.stapelLauf)
            d.remarksLetzteRoehre.clear();
        NeuLoeschenExecute();
        // EF80 fills an empty name, but a stored last search overrides both: with an empty name
        // and "ECC83" as letzteSuche the search starts with ECC83.
        if (d.nameZuLaden.isEmpty())
            d.nameZuLaden = QStringLiteral("EF80");
        if (!d.letzteSuche.isEmpty())
            d.nameZuLaden = d.letzteSuche;
        d.kurzsucheParameter[0] = QStringLiteral("NAME");
        d.kurzsucheParameter[1] = d.nameZuLaden;
        d.kurzsucheParameter[2] = QStringLiteral("SIEHEVERGL");
        // Emptied first, so that a search ending without a choice gives an empty name and not the
        // result of the search before.
        d.kurzsucheErgebnis.clear();
        dbase_open(QStringLiteral("Valdrix.dbf"));
        KurzabfrageZeigen();
        dbase_close();
        d.nameZuLaden = d.kurzsucheErgebnis;
    }
    messmodell().memoTextSetzen(QStringLiteral("memFadentest"), QString());
    // No tube was chosen. The name gets a usable value again and the method ends before loading;
    // the measurement cleared ahead of the search stays cleared.
    if (d.nameZuLaden.isEmpty()) {
        d.nameZuLaden = QStringLiteral("EF80");
        return;
    }
    RoehrendatenLadenExecute();
    // When the batch itself names the next tube, no new ID is requested. A batch with that field
    // empty still gets one, as does a load by hand.
    if (!(d.stapelLauf && !stapel.edtStapel_NextTubeData.isEmpty()))
        btnNaechsteIDClick();
    // Each load switches the soft start on, except in a batch that is set to keep the operator's
    // choice.
    if (!d.stapelLauf || !stapel.chkStapelSoftstartstatusBeibehalten)
        chkSoftstart->setChecked(true);
    const QString art = grdRoehrenDaten->cell(1, 1);
    const GeraeteEinstellungen &g = geraet();
    // The tests that follow do not exclude each other. Each needs its own setting switched on as
    // well as a match in the first system's kind, which stands in column 1, row 1.
    auto oeffnen = [this](const QString &klasse) { modalZeigen(klasse); };
    if (g.spezialStabi && art.contains(QLatin1String("Stabi")))
        oeffnen(QStringLiteral("TfrmValdrixStabi"));
    if (g.spezialNixie && art.contains(QLatin1String("Nixie")))
        oeffnen(QStringLiteral("TfrmValdrixNixie"));
    if (g.spezialMagAuge && art.contains(QLatin1String("Mag.Auge")))
        oeffnen(QStringLiteral("TfrmManuell"));
    if (g.spezialZaehlroehre && (art.contains(QLatin1String("Dekatron")) || art.contains(QLatin1String("E1T"))))
        oeffnen(QStringLiteral("TfrmValdrixZaehlroehren"));
    if (g.spezialThyratron) {
        // Here the test table decides and not the name of the kind: column 19 must read "ja" in
        // the row systemartZeile. The tube must therefore be loaded before this point.
        const StringGrid *test = roehrenLogik().t.test;
        if (test && test->cell(19, roehre().systemartZeile) == QLatin1String("ja"))
            oeffnen(QStringLiteral("TfrmManuellVorwiderstand"));
    }
    // The current column is -1 while no cell is selected; column 1 is taken then, otherwise the
    // column stays as it was.
    grdRoehrenDaten->setCurrentCell(2, grdRoehrenDaten->currentColumn() < 0 ? 1 : grdRoehrenDaten->currentColumn());
}

// Opens the record of the current tube in the database editor and loads the tube again afterwards,
// so that changes made there reach the panel. The buttons are locked for the whole time.
void TfrmHaupt::btnAktRoehreClick()
{
    RoehrenDaten &d = roehre();
    if (d.nameZuLaden.isEmpty())
        return;
    TastenSperrenExecute();
    QDir::setCurrent(programmOrdner());
    // Set before the file is opened and taken back after it is closed, so the record editor works
    // entirely in multi-user mode.
    dbase().multiUser = true;
    if (dbase_open(QStringLiteral("Valdrix.dbf")) != 1)
        Prompt::zeigen(Meldungstext(20));
    d.ladeStatus = 0;
    // Signed and wider than the record index, so that -1 can stand for "not found" beside every
    // possible index. The search stops at the first record with this name; a later duplicate is
    // not reached.
    qint64 satz = -1;
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        dbase_read(i);
        if (dbase_feldtext(0) == d.nameZuLaden) {
            satz = i;
            break;
        }
    }
    if (satz < 0) {
        Prompt::zeigen(d.nameZuLaden + Meldungstext(21));
        d.ladeStatus = 3;
    } else {
        // The record editor shows this one record, with the record locks of the operator.
        RoehrenDbZustand &z = roehrenDb();
        z.aktuellerDatensatz = static_cast<qint32>(satz);
        z.neuerDatensatzAngefordert = false;
        z.aktuelleRoehreModus = true;
        z.listenGeladen = false;
        z.sperrPfad = QStringLiteral("Valdrix.dbf");
        RechnerUndBenutzerHolen();
        z.sperrBediener = bibliothek().benutzername;
        // With the extended display switched off in the settings the pointer stays null, so the
        // window is neither hidden nor brought up after editing.
        TfrmValdrixErweiterteAnzeige *e = geraet().erweiterteAnzeige ? frmErweiterteAnzeige() : nullptr;
        hide();
        if (e)
            e->hide();
        modalZeigen(QStringLiteral("TfrmValdrixDBValdrixMaske"));
        show();
        if (e)
            e->show();
    }
    dbase_close();
    dbase().multiUser = false;
    TastenFreigebenExecute();
    // A name left in nameAngefragt replaces the current one before the reload. The reload also
    // runs when no record was found.
    if (!d.nameAngefragt.isEmpty())
        d.nameZuLaden = d.nameAngefragt;
    RoehrendatenLadenExecute();
}

// Clears everything that belongs to the last measurement. Grid, results, flag and curves have to
// go together: the row for the list of measured tubes is built from the emission grid and
// ergebnisse, and a leftover in either would be entered under the next tube.
void TfrmHaupt::NeuLoeschenExecute()
{
    // During a batch the messages stay, so the log covers all its tubes.
    if (!roehre().stapelLauf)
        memMeldungen->clear();
    for (const QString &memo : Messmodell::memoNamen())
        messmodell().memoTextSetzen(memo, QString());
    grdEmissionLoeschenExecute();
    pruefung().ergebnisse = StatischeErgebnisse{};
    pruefung().messdatenVorhanden = 0;
    KennliniendatenLoeschenExecute();
    if (auto *id = findChild<QLineEdit *>(QStringLiteral("edtID")))
        id->clear();
}

void TfrmHaupt::btnNeuClick()
{
    neueMessung();
}

void TfrmHaupt::neueMessung()
{
    NeuLoeschenExecute();
    naechsteMessungsnummer();
}

void TfrmHaupt::btnIdentifizierenClick()
{
    // A true result ends the action before any tube data is touched.
    if (SpannungVorEinschaltenPruefen(pruefUmgebung()))
        return;
    // The one-time name makes the load below skip clearing and search, unless a running batch
    // names its own next tube, which goes first.
    roehre().einmalRoehre = QStringLiteral("unknown tube");
    btnLadenClick();
    TastenSperrenExecute();
    // Opened from here, the wizard starts on its first tab.
    if (QWidget *w = FensterVon(QStringLiteral("TfrmValdrix_Zudadidavoriz")))
        w->setProperty("tag", 1);
    modalZeigen(QStringLiteral("TfrmValdrix_Zudadidavoriz"));
    TastenFreigebenExecute();
}

namespace {
// Web links come from the shared tube table: only web addresses are handed to the shell,
// never a program or a file.
bool webAdresse(const QString &text)
{
    return Shell::linkErlaubt(text, Shell::LinkArt::NurWeb);
}
} // namespace

void TfrmHaupt::labInternetAClick()
{
    // The starting texts "IA" and "IB" have two characters, so a label without a loaded link does
    // not react. The address is trimmed only when it is opened.
    const QString t = labInternetA->text();
    if (t.size() > 2 && webAdresse(t) && shellOeffnen)
        shellOeffnen(t.trimmed());
}

void TfrmHaupt::labInternetBClick()
{
    // The same conditions as for the first link, applied to the second label.
    const QString t = labInternetB->text();
    if (t.size() > 2 && webAdresse(t) && shellOeffnen)
        shellOeffnen(t.trimmed());
}

void TfrmHaupt::btnRemarksToTubeClick()
{
    const GeraeteEinstellungen &g = geraet();
    // With remarks switched off nothing is remembered either, so the document can still open for
    // this tube once the setting is on.
    if (!g.remarksLaden)
        return;
    RoehrenDaten &d = roehre();
    // Noted before opening, so a reload of the same tube does not start the document again.
    d.remarksLetzteRoehre = d.nameZuLaden;
    const QString pfad = QDir(RoehrenDateianlagenpfad(programmOrdner(), d.nameZuLaden)).filePath(QStringLiteral("remarks.pdf"));
    QDir::setCurrent(programmOrdner());
    if (shellOeffnen)
        shellOeffnen(pfad);
    // The setting is in seconds: 3 gives 3000 ms. The wait lets the document window appear first,
    // so that raising the main window below puts it in front.
    WartenMs(g.remarksVerzoegerung * 1000);
    // The document window belongs to another program; placing it is left to the desktop.
    if (g.remarksNachVorne) {
        activateWindow();
        raise();
    }
}

// ---- Look, hints and clicks of the tube-data grid ----

void TfrmHaupt::grdRoehrenDatenGetCellColor(int zeile, int spalte, QBrush &hintergrund, QFont &schrift)
{
    const VerbindungsZustand &v = verbindung();
    // While reception is blocked at its start or end the cells keep their standard look and no
    // style is worked out.
    if (v.empfangsSperreStart || v.empfangsSperreEnde)
        return;
    // This runs while the grid is being painted, and an exception must not pass through Qt's event
    // handling; it becomes a message instead.
    try {
        const RoehrenZellenStil z = RoehrenDatenZellenStil(zeile, spalte);
        // Underlining counts only together with bold. An invalid colour leaves the background as
        // it was.
        if (z.fett) {
            schrift.setBold(true);
            if (z.unterstrichen)
                schrift.setUnderline(true);
        }
        if (z.hintergrund.isValid())
            hintergrund = QBrush(z.hintergrund);
    } catch (...) {
        Meldung(QStringLiteral("Exception TfrmHaupt::grdRoehrenDatenGetCellColor"));
    }
}

void TfrmHaupt::grdRoehrenDatenMouseMove(int x, int y)
{
    // Outside the cells both functions return -1, so neither hint applies there.
    const int c = grdRoehrenDaten->columnAt(x);
    const int r = grdRoehrenDaten->rowAt(y);
    if (c >= 1 && c <= 3 && r == 0) {
        grdRoehrenDaten->setToolTip(Meldungstext(984));
    } else if (c >= 1 && c <= 3 && r == 1) {
        // cell() takes the column first and the row second, the reverse of item() and of the
        // colour handler.
        const QString art = grdRoehrenDaten->cell(c, 1);
        grdRoehrenDaten->setToolTip(FremdspracheGewaehlt() ? art + QStringLiteral(" - ") + TexteUebersetzen(art) : art);
    }
    // A new cell's hint shows from the next move inside it on.
    if (c != m_hinweisSpalte || r != m_hinweisZeile) {
        // Also removes the old hint when the pointer goes on to a cell without one.
        QToolTip::hideText();
        grdRoehrenDaten->setToolTip(QString());
        m_hinweisSpalte = c;
        m_hinweisZeile = r;
    }
}

void TfrmHaupt::grdRoehrenDatenClickCell(int zeile, int spalte)
{
    // The click matters only in the row for the kind of curve and in the three system columns.
    if (zeile != kKennlinienArtZeile || spalte < 1 || spalte > 3)
        return;
    QWidget *dialog = FensterVon(QStringLiteral("TfrmAG2Kennl"));
    if (dialog) {
        dialog->move(x() + 100, y() + 400);
        // The tag carries the choice both ways: it is preset from the cell's text here and turned
        // back into text after the dialog closes.
        dialog->setProperty("tag", KennlinienArtVorwahl(grdRoehrenDaten->cell(spalte, zeile)));
    }
    // The offer depends on the clicked system, so it is worked out again at each click. The G2
    // choice and the triode mode are released together.
    const RoehrenLogik::KennlinienArtAngebot angebot = roehrenLogik().KennlinienArtAngebotFuer(spalte);
    if (dialog) {
        auto freigeben = [dialog](const char *name, bool an) {
            if (auto *w = dialog->findChild<QWidget *>(QString::fromLatin1(name)))
                w->setEnabled(an);
        };
        freigeben("rbnA", angebot.anode);
        freigeben("rbnG2", angebot.schirmgitter);
        freigeben("rbnTriodemode", angebot.schirmgitter);
    }
    // Without the choice dialog the cell keeps its kind (modalZeigen logs why).
    if (!modalZeigen(QStringLiteral("TfrmAG2Kennl")))
        return;
    grdRoehrenDaten->setCell(spalte, zeile, KennlinienArtText(dialog->property("tag").toInt()));
}

// The text is read at the moment of the move, so the hint fits the loaded tube and shows the whole
// name even where the label cuts it off.
void TfrmHaupt::labRNameMouseMove() { labRName->setToolTip(labRName->text()); }
void TfrmHaupt::edtRNameGesuchtMouseMove() { edtRNameGesucht->setToolTip(edtRNameGesucht->text()); }
