/*
 * Lets the user edit a print form as a table of objects next to a scaled preview of the page. The
 * grid is the working copy: a changed cell runs through zelleGeaendert into the shared form, while
 * the preview is painted from the grid and the margin fields. Dragging in the preview writes to
 * the grid as well and so takes the same path back. While tabelleAnzeigen fills the widgets from
 * the form, m_laedt blocks that way back. The preview stays blank until FormActivate has set
 * m_offen and loaded the placeholder pictures, and done() ends that state when the dialog closes.
 */
#include "tester/printing/TfrmDruckdesigner.h"

#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/printing/designervorgaben.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tester/printing/formulardrucken.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Formular;

namespace {

// The log may not exist; the line is then dropped, so a message the user must see needs a box
// instead.
void meldung(const QString &zeile)
{
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

// Called after each file dialog, as such a dialog can move the current folder of the process and
// relative paths would then point elsewhere. With no program folder set the current one stays.
void programmordnerWieder()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

// Hands out the shared form itself, not a copy: an edit is in force at once, and closing the
// dialog takes nothing back.
Druckformular &formular()
{
    return drucken().formular;
}

// The editors of the object table: the kind list in column 0, whole numbers in 1, 2 and 4.
class ZeichnenEditoren : public QStyledItemDelegate {
public:
    ZeichnenEditoren(QObject *eltern, std::function<void(int, const QString &)> gewaehlt)
        : QStyledItemDelegate(eltern), m_gewaehlt(std::move(gewaehlt))
    {
    }
    // The blank first entry of the kind list lets a row be emptied again. Columns other than the
    // kind and the three number columns take free text.
    QWidget *createEditor(QWidget *eltern, const QStyleOptionViewItem &o, const QModelIndex &index) const override
    {
        if (index.column() == kArt) {
            auto *cb = new QComboBox(eltern);
            cb->setObjectName(QStringLiteral("cboObjekt"));
            cb->addItem(QString());
            cb->addItems(Designer::artenListe());
            // activated comes only from the user, also when the same kind is picked again.
            // Committing and closing here takes the choice over at once instead of when the editor
            // loses the focus. The cast is needed because this method is const and the signals are
            // not.
            connect(cb, &QComboBox::activated, this, [this, cb] {
                auto *self = const_cast<ZeichnenEditoren *>(this);
                emit self->commitData(cb);
                emit self->closeEditor(cb);
            });
            return cb;
        }
        auto *e = new QLineEdit(eltern);
        // The pattern limits the number to -999999 to 999999, but an empty text and a lone minus
        // pass too, so a reader of these cells must not count on finding a digit.
        if (index.column() == kX || index.column() == kY || index.column() == kHoehe)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,6}")), e));
        (void)o;
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // findText gives -1 for a kind that is not in the list; the lower bound of 0 then
            // shows the blank entry.
            cb->setCurrentIndex(std::max(0, cb->findText(index.data().toString())));
            // The list drops down at the first click.
            QMetaObject::invokeMethod(
                cb,
                [cb] {
                    // The call is queued, so the editor may already be hidden again when it runs.
                    // With cb as context it is dropped altogether if the editor was deleted
                    // meanwhile.
                    if (cb->isVisible())
                        cb->showPopup();
                },
                Qt::QueuedConnection);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // The kind goes into the model before the callback is queued, so the callback finds it
            // in the grid when it fills in the rest of the row.
            model->setData(index, cb->currentText());
            // Once per editor, after it closed: moving to X must not commit it again.
            if (!cb->property("gemeldet").toBool()) {
                cb->setProperty("gemeldet", true);
                // Row and text are captured by value, because index and editor may be gone when
                // the queued call runs.
                QMetaObject::invokeMethod(
                    const_cast<ZeichnenEditoren *>(this),
                    [this, zeile = index.row(), art = cb->currentText()] { m_gewaehlt(zeile, art); },
                    Qt::QueuedConnection);
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    std::function<void(int, const QString &)> m_gewaehlt;
};

// The paint box: drawing and the mouse go to the designer.
class Vorschauflaeche : public QWidget {
public:
    Vorschauflaeche(TfrmDruckdesigner *designer, QWidget *eltern) : QWidget(eltern), m_designer(designer)
    {
        setObjectName(QStringLiteral("pntOutput"));
        // The widget fills itself white before each paint, so pntOutputPaint need not erase what
        // it drew the last time.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        // Moves now arrive without a pressed button too; pntOutputMouseMove drops them as long as
        // no drag is running.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_designer->pntOutputPaint(p);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_designer->pntOutputMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_designer->pntOutputMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_designer->pntOutputMouseUp(); }

private:
    TfrmDruckdesigner *m_designer;
};

// A placeholder drawn transparent: its corner colour does not cover what lies below.
QImage durchsichtig(const QImage &bild)
{
    // A null picture has no corner pixel to read, so it goes back unchanged.
    if (bild.isNull())
        return bild;
    // This format holds one QRgb with alpha per pixel, which both the cast of the scan line and
    // the transparent value below depend on.
    QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    // The comparison is exact: every pixel of precisely this colour turns transparent, also inside
    // the drawing, while a slightly different shade stays.
    const QRgb ecke = b.pixel(0, 0);
    for (int y = 0; y < b.height(); ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(b.scanLine(y));
        for (int x = 0; x < b.width(); ++x)
            if (zeile[x] == ecke)
                zeile[x] = qRgba(0, 0, 0, 0);
    }
    return b;
}

// The suffix alone decides, whatever its case: "a.JPG" is read as JPG, "a.png" is not tried at
// all. Both an unknown suffix and a failed read give a null picture, which the caller has to check
// for.
QImage bildDateiLaden(const QString &pfad)
{
    const QString endung = QFileInfo(pfad).suffix().toLower();
    const char *format = endung == QLatin1String("bmp") ? "BMP" : endung == QLatin1String("jpg") ? "JPG" : nullptr;
    QImage b;
    if (format)
        b.load(Pfade::finden(pfad), format);
    return b;
}

constexpr int kFarbeSchwarz = 0;

} // namespace

TfrmDruckdesigner::TfrmDruckdesigner(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// Builds all widgets first, connects them after that and fills them last: the handlers use the
// grid, the margin fields and the preview, so none of them may run before these exist.
void TfrmDruckdesigner::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmDruckdesigner"));
    setWindowTitle(QStringLiteral(" - Druckformulardesigner"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;

    auto *oben = new QHBoxLayout;
    grpPapierformat = Benannt(new QGroupBox(QStringLiteral("Papierformat  (1 Zoll = 25,4 mm) "), this), "grpPapierformat");
    auto *pg = new QGridLayout(grpPapierformat);
    papierKnoepfe = new QButtonGroup(this);
    const char *formate[] = {"A4", "Letter", "A4/2"};
    // The button ids 0 to 2 are the values stored in papierformat, so the order of the names must
    // not change. Two buttons share a grid row: A4 and Letter in row 0, A4/2 in row 1.
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(formate[i]), grpPapierformat);
        r->setObjectName(QStringLiteral("rbnPapier%1").arg(i));
        papierKnoepfe->addButton(r, i);
        pg->addWidget(r, i / 2, i % 2);
    }
    // One button is checked from the start, so checkedId() gives the painting a valid format and
    // not -1.
    papierKnoepfe->button(0)->setChecked(true);
    oben->addWidget(grpPapierformat);
    auto *raender = Benannt(new QGroupBox(QStringLiteral("Ränder +/- mm"), this), "grpRaender");
    auto *rg = new QGridLayout(raender);
    auto randFeld = [raender](const char *name) {
        auto *e = Benannt(new QLineEdit(raender), name);
        e->setMaximumWidth(50);
        // Allows -999 to 999; here too an empty field and a lone minus are possible while typing.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,3}")), e));
        return e;
    };
    edtRandLinks = randFeld("edtRandLinks");
    edtRandOben = randFeld("edtRandOben");
    edtRandUnten = randFeld("edtRandUnten");
    rg->addWidget(BenanntesLabel(raender, "labRandLinks", "links:"), 0, 0);
    rg->addWidget(edtRandLinks, 0, 1);
    rg->addWidget(BenanntesLabel(raender, "labRandOben", "oben:"), 0, 2);
    rg->addWidget(edtRandOben, 0, 3);
    rg->addWidget(BenanntesLabel(raender, "labRandUnten", "unten:"), 0, 4);
    rg->addWidget(edtRandUnten, 0, 5);
    oben->addWidget(raender);
    links->addLayout(oben);

    grdZeichnen = new GridWidget(this, kSpalten, kZeilen, 0, 1);
    grdZeichnen->setObjectName(QStringLiteral("grdZeichnen"));
    // The grid does not take ownership of a delegate; it is freed because the grid is also its
    // parent.
    grdZeichnen->setItemDelegate(new ZeichnenEditoren(grdZeichnen, [this](int zeile, const QString &art) {
        grdZeichnenComboObjectChange(zeile, art);
    }));
    // Both columns hold the pixel size of a picture. They are only hidden: they are loaded and
    // written back to the form like the others.
    grdZeichnen->setColumnHidden(kWeite, true);
    grdZeichnen->setColumnHidden(kHoeheBild, true);
    links->addWidget(grdZeichnen, 1);

    auto *knoepfe = new QHBoxLayout;
    btnDruckformularLaden = BenannterKnopf(this, "btnDruckformularLaden", "Druckformular laden");
    btnDruckformularSpeichern = BenannterKnopf(this, "btnDruckformularSpeichern", "Druckformular speichern");
    btnTabelleLoeschen = BenannterKnopf(this, "btnTabelleLoeschen", "Tabelle löschen");
    btnTestdruck = BenannterKnopf(this, "btnTestdruck", "Testdruck");
    btnMaximize = BenannterKnopf(this, "btnMaximize", "<>");
    for (QPushButton *b : {btnDruckformularLaden, btnDruckformularSpeichern, btnTabelleLoeschen, btnTestdruck, btnMaximize})
        knoepfe->addWidget(b);
    links->addLayout(knoepfe);
    labDruckformular = BenanntesLabel(this, "labDruckformular", "---");
    labGlobaleDatenPfad = BenanntesLabel(this, "labGlobaleDatenPfad", "");
    labStatusBar = BenanntesLabel(this, "labStatusBar", "Drucken läuft ...  bitte warten");
    labStatusBar->setStyleSheet(QStringLiteral("background: yellow"));
    labStatusBar->setVisible(false);
    links->addWidget(labDruckformular);
    links->addWidget(labGlobaleDatenPfad);
    links->addWidget(labStatusBar);
    haupt->addLayout(links, 1);

    auto *rolle = Benannt(new QScrollArea(this), "sbxOutput");
    pntOutput = new Vorschauflaeche(this, rolle);
    rolle->setWidget(pntOutput);
    haupt->addWidget(rolle, 1);
    vorschauGroesse();
    resize(1200, 800);

    connect(grdZeichnen, &QTableWidget::cellChanged, this, &TfrmDruckdesigner::zelleGeaendert);
    connect(grdZeichnen, &QTableWidget::cellClicked, this, [this](int zeile, int spalte) {
        grdZeichnenClickCell(zeile, spalte);
        neuZeichnen();
    });
    // The handle of the selected object has its own colour, so a new selection needs a repaint
    // even if no value changed.
    connect(grdZeichnen, &QTableWidget::currentCellChanged, this, &TfrmDruckdesigner::neuZeichnen);
    // idClicked reports only clicks of the user, so checking a button in tabelleAnzeigen does not
    // write a format back into the form.
    connect(papierKnoepfe, &QButtonGroup::idClicked, this, [this](int id) {
        formular().papierformat = id;
        neuZeichnen();
    });
    // textChanged also fires on setText, hence the check of m_laedt. For the same reason a value
    // corrected by edtRandLinksExit reaches the form through this handler.
    connect(edtRandLinks, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_laedt)
            formular().randLinks = t;
        neuZeichnen();
    });
    connect(edtRandOben, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_laedt)
            formular().randOben = t;
        neuZeichnen();
    });
    connect(edtRandUnten, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_laedt)
            formular().randUnten = t;
        neuZeichnen();
    });
    // Only the left and the bottom margin are limited when the field is left; the top margin is
    // taken as typed.
    connect(edtRandLinks, &QLineEdit::editingFinished, this, &TfrmDruckdesigner::edtRandLinksExit);
    connect(edtRandUnten, &QLineEdit::editingFinished, this, &TfrmDruckdesigner::edtRandUntenExit);
    connect(btnDruckformularLaden, &QPushButton::clicked, this, &TfrmDruckdesigner::btnDruckformularLadenClick);
    connect(btnDruckformularSpeichern, &QPushButton::clicked, this, &TfrmDruckdesigner::btnDruckformularSpeichernClick);
    connect(btnTabelleLoeschen, &QPushButton::clicked, this, &TfrmDruckdesigner::btnTabelleLoeschenClick);
    connect(btnTestdruck, &QPushButton::clicked, this, &TfrmDruckdesigner::btnTestdruckClick);
    connect(btnMaximize, &QPushButton::clicked, this, &TfrmDruckdesigner::btnMaximizeClick);
    BeiAktivierung(this, [this] { FormActivate(); });

    FensterKonvention(this, QStringLiteral("Druckdesigner"), Beschriftung::Direkt);
    tabelleAnzeigen();
}

TfrmDruckdesigner::~TfrmDruckdesigner() = default;

// ---- Table and form ----

void TfrmDruckdesigner::tabelleAnzeigen()
{
    // Without this flag each setCell below would run back through zelleGeaendert and write into
    // the very form that is being read.
    m_laedt = true;
    const Druckformular &f = formular();
    for (int r = 0; r < kZeilen; ++r)
        for (int c = 0; c < kSpalten; ++c)
            grdZeichnen->setCell(c, r, f.zelle(c, r));
    // Index 0 of anzeigeFarbe belongs to kFarbeP and index 1 to kFarbeE. Row 0 holds no object and
    // gets no colour.
    for (int r = 1; r < kZeilen; ++r) {
        grdZeichnen->setCellColor(kFarbeP, r, f.anzeigeFarbe[0][r]);
        grdZeichnen->setCellColor(kFarbeE, r, f.anzeigeFarbe[1][r]);
    }
    // A format outside 0 to 2 is shown as A4, but the form keeps its value until the user clicks a
    // button.
    if (QAbstractButton *b = papierKnoepfe->button(f.papierformat >= 0 && f.papierformat <= 2 ? f.papierformat : 0))
        b->setChecked(true);
    edtRandLinks->setText(f.randLinks);
    edtRandOben->setText(f.randOben);
    edtRandUnten->setText(f.randUnten);
    m_laedt = false;
    neuZeichnen();
}

// Copies the text of one cell only. Display colours are not part of it; code that changes a cell
// colour has to set anzeigeFarbe as well.
void TfrmDruckdesigner::zelleGeaendert(int zeile, int spalte)
{
    if (m_laedt)
        return;
    formular().objekte.setCell(spalte, zeile, grdZeichnen->cell(spalte, zeile));
    neuZeichnen();
}

// The two free pictures belong to the form, the logo and the placeholders to this dialog. A kind
// without a loaded placeholder gives a null picture, not an error.
QImage TfrmDruckdesigner::vorschauBild(const QString &art) const
{
    if (art == QLatin1String("picture_1"))
        return formular().vorschauBild1;
    if (art == QLatin1String("picture_2"))
        return formular().vorschauBild2;
    if (art == QLatin1String("logo"))
        return m_logo;
    return m_bilder.value(art);
}

// Runs queued from the table's delegate, after the new kind is in the grid. The steps build on
// each other: the defaults fill the row first, then the picture size and the text colour are
// written over them.
void TfrmDruckdesigner::grdZeichnenComboObjectChange(int zeile, const QString &art)
{
    if (zeile < 1)
        return;
    // 1.-2. Colours white, the kind's defaults.
    grdZeichnen->setCellColor(kFarbeP, zeile, Qt::white);
    grdZeichnen->setCellColor(kFarbeE, zeile, Qt::white);
    Designer::vorgabenSetzen(*grdZeichnen, zeile, art);
    // A null picture has the size 0 x 0, so a placeholder that was not loaded enters two zeros.
    auto bildGroesse = [&](const QImage &b) {
        grdZeichnen->setCell(kWeite, zeile, QString::number(b.width()));
        grdZeichnen->setCell(kHoeheBild, zeile, QString::number(b.height()));
    };
    // 3.-4. The picture size; a free picture is chosen first.
    if (art == QLatin1String("picture_1") || art == QLatin1String("picture_2")) {
        const QString datei = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.bmp"),
                                                             QStringLiteral("picture (*.bmp);;picture (*.jpg)"));
        programmordnerWieder();
        // After a cancel the previous picture stays in the form.
        if (!datei.isEmpty()) {
            const QImage b = bildDateiLaden(datei);
            if (!b.isNull())
                (art == QLatin1String("picture_1") ? formular().vorschauBild1 : formular().vorschauBild2) = b;
            // Only the name is kept, without its folder. pntOutputPaint draws a free picture only
            // while this cell is filled.
            grdZeichnen->setCell(kSchrift, zeile, QFileInfo(datei).fileName());
        }
        bildGroesse(vorschauBild(art));
    } else if (Designer::hatBild(art)) {
        bildGroesse(vorschauBild(art));
    }
    // 5. Text kinds and lines: colour black, background white.
    if (Vorschau::istTextart(art) || art == QLatin1String("line"))
        grdZeichnen->setCellColor(kFarbeP, zeile, windowsFarbe(kFarbeSchwarz));
    // The colours set above exist only in the grid so far; without this copy the next
    // tabelleAnzeigen would bring the old ones back.
    formular().anzeigeFarbe[0][zeile] = grdZeichnen->cellColor(kFarbeP, zeile);
    formular().anzeigeFarbe[1][zeile] = grdZeichnen->cellColor(kFarbeE, zeile);
    // 6. On to X.
    QCoreApplication::processEvents();
    grdZeichnen->setCurrentCell(zeile, kX);
    neuZeichnen();
}

// The clicked column decides on the dialog: the two colour columns open the colour choice, the
// font column the font choice, which also sets size, style and text colour. Rows whose kind has no
// colour choice ignore the click.
void TfrmDruckdesigner::grdZeichnenClickCell(int zeile, int spalte)
{
    if (zeile < 1)
        return;
    const QString art = grdZeichnen->cell(kArt, zeile);
    if (!Designer::hatFarbwahl(art))
        return;
    auto farbeSetzen = [&](int c, const QColor &farbe) {
        // Red lies in the lowest byte, then green, then blue: red 255, green 128, blue 0 give 255
        // + 128 * 256 = 33023, which is stored as decimal text.
        const quint32 wert = quint32(farbe.red()) | (quint32(farbe.green()) << 8) | (quint32(farbe.blue()) << 16);
        grdZeichnen->setCell(c, zeile, QString::number(wert));
        grdZeichnen->setCellColor(c, zeile, farbe);
        // The index works only for the two colour columns and only while kFarbeE directly follows
        // kFarbeP.
        formular().anzeigeFarbe[c - kFarbeP][zeile] = farbe;
    };
    // For a line the kFarbeE column holds the pen width, so no colour may be written there.
    if (spalte == kFarbeP || (spalte == kFarbeE && art != QLatin1String("line"))) {
        QColor farbe = farbeAusText(grdZeichnen->cell(spalte, zeile));
        if (Prompt::aktuell().farbe(farbe))
            farbeSetzen(spalte, farbe);
    } else if (spalte == kSchrift && art != QLatin1String("line")) {
        // The dialog starts with the font and colour chosen last, not with those of the row, so
        // several objects can be given the same look one after another. A cancel changes neither
        // the row nor these two values.
        QFont schrift = m_letzteSchrift;
        QColor farbe = m_letzteFarbe;
        if (!Prompt::aktuell().schriftMitFarbe(schrift, farbe))
            return;
        m_letzteSchrift = schrift;
        m_letzteFarbe = farbe;
        // Text kinds keep their point size in the height column; schriftSetzen reads it, the
        // family and the style letters back from the same cells.
        grdZeichnen->setCell(kHoehe, zeile, QString::number(schrift.pointSize()));
        grdZeichnen->setCell(kSchrift, zeile, schrift.family());
        grdZeichnen->setCell(kStil, zeile, Designer::stilBuchstaben(schrift));
        farbeSetzen(kFarbeP, farbe);
    }
}

// Writes the field only if the limit changed something. The setText then raises textChanged, which
// carries the limited value into the form and repaints.
void TfrmDruckdesigner::edtRandLinksExit()
{
    const QString t = Designer::randLinksBegrenzt(edtRandLinks->text());
    if (t != edtRandLinks->text())
        edtRandLinks->setText(t);
}

void TfrmDruckdesigner::edtRandUntenExit()
{
    const QString t = Designer::randUntenBegrenzt(edtRandUnten->text());
    if (t != edtRandUnten->text())
        edtRandUnten->setText(t);
}

// ---- Buttons ----

void TfrmDruckdesigner::btnDruckformularSpeichernClick()
{
    // Folder and pattern are joined without a separator, so the folder must already end with one.
    QString datei = Prompt::aktuell().dateiSpeichern(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.pfo"),
                                                     QStringLiteral("print form (pfo) (*.pfo)"));
    if (!datei.isEmpty()) {
        // Only a name without any suffix is completed: "form" becomes "form.pfo", while "form.txt"
        // is saved under just that name.
        if (QFileInfo(datei).suffix().isEmpty())
            datei += QStringLiteral(".pfo");
        // Only a form that reached its file becomes the current one; the designer is modal,
        // so its own box says what failed (the main window's log is hidden behind it).
        if (DruckformularSpeichernExecute(formular(), datei)) {
            drucken().druckformularPfad = datei;
            labDruckformular->setText(QFileInfo(datei).fileName());
        } else {
            Prompt::zeigen(SpeicherFehlerText(datei));
        }
    }
    programmordnerWieder();
}

void TfrmDruckdesigner::btnDruckformularLadenClick()
{
    // The form being edited stays until another one was chosen and read whole.
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().globaleDatenOrdner + QStringLiteral("*.pfo"),
                                                         QStringLiteral("print form (pfo) (*.pfo)"));
    if (!datei.isEmpty()) {
        // The file is read into a copy with an emptied object table, so no row of the old form can
        // remain among the new ones. What the reader does not set keeps its present value. The
        // shared form is replaced only after a successful read.
        Druckformular neu = formular();
        neu.objekte = Druckformular().objekte;
        if (DruckformularLadenExecute(neu, datei)) {
            formular() = std::move(neu);
            drucken().druckformularPfad = datei;
            labDruckformular->setText(QFileInfo(datei).fileName());
        }
    }
    programmordnerWieder();
    // Done after a cancel or a failed read as well: the preview returns to its start scale and the
    // table shows the unchanged form again.
    m_massstab = Vorschau::kStartMassstab;
    vorschauGroesse();
    tabelleAnzeigen();
}

void TfrmDruckdesigner::btnTabelleLoeschenClick()
{
    Druckformular &f = formular();
    const Druckformular leer;
    // Only the objects are replaced by those of a fresh form; paper format and margins remain.
    f.objekte = leer.objekte;
    for (int r = 0; r < kZeilen; ++r)
        f.anzeigeFarbe[0][r] = f.anzeigeFarbe[1][r] = Qt::white;
    labDruckformular->setText(QStringLiteral("---"));
    tabelleAnzeigen();
}

void TfrmDruckdesigner::btnTestdruckClick()
{
    // Hides the yellow status line on each way out of the method, including the early returns
    // below.
    struct Status {
        QLabel *l;
        ~Status() { l->setVisible(false); }
    } status{labStatusBar};
    labStatusBar->setVisible(true);
    druckZustand().schriftgroesseFest = zahl(drucken().schriftgroesseTabellen);
    Drucker &d = XPrint1();
    druckerKomponenteSetzen(&d);
    d.canvas().brush.stil = Qt::NoBrush;
    d.canvas().brush.farbe = Qt::white;
    d.canvas().pen.farbe = Qt::white;
    DruckRaender(0, 0, 0, 0);
    if (druckerauswahl().keinDrucker == -1) {
        Prompt::zeigen(Meldungstext(309));
        return;
    }
    meldung(Meldungstext(311));
    // Printing keeps the event loop busy, so the status line and the log entry are given the
    // chance to appear before it starts.
    QCoreApplication::processEvents();
    if (d.printing()) {
        meldung(QStringLiteral("Drucker läuft noch"));
        return;
    }
    // Created before beginDoc, so its destructor runs on the early return too; beenden is reached
    // only once the form was printed.
    DruckDokumentWaechter dokument(d);
    if (!d.beginDoc())
        return;
    FormularDruckenExecute(formular());
    dokument.beenden();
}

void TfrmDruckdesigner::btnMaximizeClick()
{
    // The grid holds millimetres, so a new scale changes the size of the preview and the result of
    // px, but no object.
    m_massstab = Vorschau::naechsterMassstab(m_massstab);
    vorschauGroesse();
    neuZeichnen();
}

// ---- Opening and closing ----

void TfrmDruckdesigner::FormActivate()
{
    // Activation comes again each time the user returns to the window; only the first one after
    // opening may load the pictures and refill the table.
    if (m_offen || !isVisible())
        return;
    // Set before bilderLaden, because its message box can activate this window once more when it
    // closes, which would start the loading again.
    m_offen = true;
    labGlobaleDatenPfad->setText(bibliothek().globaleDatenOrdner);
    bilderLaden();
    tabelleAnzeigen();
    emit aktiviert();
}

void TfrmDruckdesigner::bilderLaden()
{
    const QString ordner = Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("pictures"));
    m_bilder.clear();
    // A placeholder that cannot be loaded stops the loading there; the preview leaves the
    // pictures after it out until the window opens again.
    for (const QString &art : Designer::artenListe()) {
        const QString datei = Designer::platzhalterDatei(art);
        // Kinds without a placeholder file, such as those drawn as plain text, are no failure and
        // are passed over.
        if (datei.isEmpty())
            continue;
        const QString pfad = Pfade::inOrdner(ordner, datei);
        QImage b(Pfade::finden(pfad));
        if (b.isNull()) {
            Prompt::zeigen(QStringLiteral("cannot load picture '%1'").arg(QDir::toNativeSeparators(pfad)));
            return;
        }
        m_bilder.insert(art, Designer::transparent(art) ? durchsichtig(b) : b);
    }
    // Reached only after all placeholders were loaded. A missing logo raises no message; the
    // painting then leaves it out.
    m_logo = QImage(Pfade::finden(Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("logo.bmp"))));
}

// Accepting and rejecting both end here, so the next activation counts as a new opening and a drag
// that was still running is dropped.
void TfrmDruckdesigner::done(int r)
{
    m_offen = false;
    m_ziehen = false;
    QDialog::done(r);
}

// ---- Preview ----

void TfrmDruckdesigner::vorschauGroesse()
{
    // The fixed size makes the surrounding scroll area show its bars as soon as the page outgrows
    // it.
    pntOutput->setFixedSize(Vorschau::groesse(m_massstab));
}

void TfrmDruckdesigner::neuZeichnen()
{
    // Only requests a repaint; several requests before the next pass of the event loop become one,
    // so callers need not hold back.
    pntOutput->update();
}

int TfrmDruckdesigner::px(double mm) const
{
    return Vorschau::pixel(mm, m_massstab);
}

// The handle reaches 3 mm to each side of its point: at x = 20 it covers 17 to 23. Being measured
// in millimetres, it grows with the scale.
void TfrmDruckdesigner::anfasser(QPainter &p, double x, double y, bool aktuell)
{
    p.setPen(QPen(Qt::blue, 1));
    p.setBrush(aktuell ? QColor(Qt::cyan) : QColor(Qt::gray));
    p.drawRect(QRect(QPoint(px(x - 3), px(y - 3)), QPoint(px(x + 3), px(y + 3))));
}

// Takes font and colours from the row; an empty name means Arial. The size is kept at 1 or more
// because a font refuses smaller point sizes. Opaque background stays switched on, so the caller
// must go back to transparent before it draws frames or handles.
void TfrmDruckdesigner::schriftSetzen(QPainter &p, int zeile)
{
    const QString name = grdZeichnen->cell(kSchrift, zeile);
    QFont f(name.isEmpty() ? QStringLiteral("Arial") : name);
    f.setPointSize(std::max(1, Vorschau::schriftgroesse(zahl(grdZeichnen->cell(kHoehe, zeile)), m_massstab)));
    const QString stil = grdZeichnen->cell(kStil, zeile);
    f.setBold(stil.contains(QLatin1Char('B')));
    f.setItalic(stil.contains(QLatin1Char('I')));
    f.setUnderline(stil.contains(QLatin1Char('U')));
    f.setStrikeOut(stil.contains(QLatin1Char('D')));
    p.setFont(f);
    p.setPen(farbeAusText(grdZeichnen->cell(kFarbeP, zeile)));
    p.setBackground(farbeAusText(grdZeichnen->cell(kFarbeE, zeile)));
    p.setBackgroundMode(Qt::OpaqueMode);
}

void TfrmDruckdesigner::bildObjekt(QPainter &p, int zeile, const QImage &bild)
{
    const int X = zahl(grdZeichnen->cell(kX, zeile));
    const int Y = zahl(grdZeichnen->cell(kY, zeile));
    const int W = zahl(grdZeichnen->cell(kBreite, zeile));
    const int H = zahl(grdZeichnen->cell(kHoehe, zeile));
    // For pictures the kFarbeP column carries a "p" as a switch and not a colour. bildMass works
    // out both the drawn size and the height of the frame from the cells and the pixel size.
    const Vorschau::BildMass m =
        Vorschau::bildMass(W, H, grdZeichnen->cell(kFarbeP, zeile) == QLatin1String("p"), bild.width(), bild.height());
    // A picture without pixels leaves only its frame.
    // The sums in double: a held size at the end of the whole-number range must not wrap.
    if (m.bild)
        p.drawImage(QRect(QPoint(px(X), px(Y)), QPoint(px(double(X) + m.w), px(double(Y) + m.h))), bild);
    const bool aktuell = zeile == grdZeichnen->currentRow();
    anfasser(p, X, Y, aktuell);
    p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The frame height comes from bildMass and not from the height cell, so frame and lower handle
    // also fit tables, whose height cell is 0.
    const double unten = double(Y) + m.rahmenHoehe;
    p.drawRect(QRect(QPoint(px(X), px(Y)), QPoint(px(X + W), px(unten))));
    p.setPen(QPen(Qt::blue, 1));
    p.drawRect(QRect(QPoint(px(X + W - 3), px(unten - 3)), QPoint(px(X + W + 3), px(unten + 3))));
    p.setPen(QPen(Qt::black, 1));
}

// Draws the sheet first, then the objects in row order, so a later row covers an earlier one, and
// the fixed parts of the page on top. Before the window is opened it draws nothing, as the
// placeholders are not loaded yet.
void TfrmDruckdesigner::pntOutputPaint(QPainter &p)
{
    if (!m_offen)
        return;
    const Papier papier = Formular::papier(papierKnoepfe->checkedId());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, 0), QPoint(px(papier.breite), px(papier.hoehe))));
    const int aktuelleZeile = grdZeichnen->currentRow();
    for (int r = 1; r < grdZeichnen->rowCount(); ++r) {
        const QString art = grdZeichnen->cell(kArt, r);
        if (art.isEmpty())
            continue;
        // The previous object may have left the opaque mode on, which would fill the gaps of the
        // dotted frames.
        p.setBackgroundMode(Qt::TransparentMode);
        const int X = zahl(grdZeichnen->cell(kX, r));
        const int Y = zahl(grdZeichnen->cell(kY, r));
        const int W = zahl(grdZeichnen->cell(kBreite, r));
        const bool aktuell = r == aktuelleZeile;
        if (art == QLatin1String("curve_Ua_Ug2") || art == QLatin1String("curve_Ug")) {
            bildObjekt(p, r, vorschauBild(art));
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(8);
            p.setFont(f);
            p.setPen(Qt::blue);
            p.setBackground(Qt::white);
            p.setBackgroundMode(Qt::OpaqueMode);
            // drawText places the baseline, so the ascent is added to put the top edge of the text
            // at the wanted height. The same is done for the other texts here.
            p.drawText(QPoint(px(X + 10), px(Y + 10) + p.fontMetrics().ascent()),
                       Meldungstext(79) + QLatin1Char(' ') + grdZeichnen->cell(kSchrift, r));
        } else if (Vorschau::istDatenblock(art)) {
            schriftSetzen(p, r);
            p.drawText(QPoint(px(X) + 2, px(Y) + 2 + p.fontMetrics().ascent()), Vorschau::datenblockBeschriftung(art));
            p.setBackgroundMode(Qt::TransparentMode);
            anfasser(p, X, Y, aktuell);
            p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // A data block has no height of its own: its frame is 15 mm high, so at Y = 40 it ends
            // at 55 and the right handle reaches from 52 to 58.
            p.drawRect(QRect(QPoint(px(X), px(Y)), QPoint(px(X + W), px(Y + 15))));
            p.setPen(QPen(Qt::blue, 1));
            p.drawRect(QRect(QPoint(px(X + W - 3), px(Y + 15 - 3)), QPoint(px(X + W + 3), px(Y + 15 + 3))));
            p.setPen(QPen(Qt::black, 1));
        } else if (art == QLatin1String("picture_1") || art == QLatin1String("picture_2")) {
            // Without a file name nothing is drawn, not even the handle.
            if (!grdZeichnen->cell(kSchrift, r).isEmpty())
                bildObjekt(p, r, vorschauBild(art));
        } else if (Vorschau::istTabelle(art)) {
            // Tables take their height from the placeholder's proportions.
            const QString soll[4] = {QStringLiteral("0"), QString(), QString(), QString()};
            // The height becomes "0" and the three cells after it are emptied. The comparison is
            // essential: a write changes the grid, which requests another repaint, so
            // unconditional writes would keep the painting going without end.
            for (int c = 0; c < 4; ++c)
                if (grdZeichnen->cell(kHoehe + c, r) != soll[c])
                    grdZeichnen->setCell(kHoehe + c, r, soll[c]);
            bildObjekt(p, r, vorschauBild(art));
        } else if (Designer::hatBild(art)) {
            bildObjekt(p, r, vorschauBild(art));
        } else if (Vorschau::istTextart(art)) {
            schriftSetzen(p, r);
            // The kind "text" keeps its wording in the width column. The date and the remaining
            // kinds show a sample in place of the value.
            const QString text = art == QLatin1String("text")        ? grdZeichnen->cell(kBreite, r)
                                 : art == QLatin1String("date+time") ? QStringLiteral("13.12.2000  13:28:00")
                                                                     : QStringLiteral("#999");
            p.drawText(QPoint(px(X), px(Y) + p.fontMetrics().ascent()), text);
            p.setBackgroundMode(Qt::TransparentMode);
            anfasser(p, X, Y, aktuell);
        } else if (art == QLatin1String("line")) {
            // For a line the width and height columns hold its end point, not an extent: from X =
            // 10 with 60 in the width column it runs to 60, not to 70.
            const int x2 = W;
            const int y2 = zahl(grdZeichnen->cell(kHoehe, r));
            // The width counts in screen pixels and does not follow the scale; 0 still gives a
            // line of one pixel.
            p.setPen(QPen(farbeAusText(grdZeichnen->cell(kFarbeP, r)), std::clamp(zahl(grdZeichnen->cell(kFarbeE, r)), 0, 100)));
            p.drawLine(QPoint(px(X), px(Y)), QPoint(px(x2), px(y2)));
            p.setPen(QPen(Qt::black, 1));
            anfasser(p, X, Y, aktuell);
            p.setPen(QPen(Qt::blue, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(px(x2 - 3), px(y2 - 3)), QPoint(px(x2 + 3), px(y2 + 3))));
            p.setPen(QPen(Qt::black, 1));
        }
    }

    // The fixed parts of the page: header, logo, footer.
    const int links = zahl(edtRandLinks->text());
    const int oben = zahl(edtRandOben->text());
    const int unten = zahl(edtRandUnten->text());
    const int format = papierKnoepfe->checkedId();
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(std::max(1, Vorschau::schriftgroesse(10, m_massstab)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPoint(px(links), px(oben) + p.fontMetrics().ascent()), QStringLiteral("ECC83 (12AX7) ") + Meldungstext(544));
    f.setBold(false);
    if (!m_logo.isNull()) {
        // The logo is 25 mm square and moves with the left margin: with a margin of 15 it lies
        // from 175 to 200 on A4, and 10 mm further right on Letter.
        const int lx = links + (format == 1 ? 170 : 160);
        p.drawImage(QRect(QPoint(px(lx), px(oben)), QPoint(px(lx + 25), px(oben + 25))), m_logo);
    }
    f.setPointSize(std::max(1, Vorschau::schriftgroesse(6, m_massstab)));
    p.setFont(f);
    p.setPen(Qt::blue);
    // The bottom margin is an offset added to a base for each format: with 10 the footer stands at
    // 277 on A4, 262 on Letter and 140 on A4/2. A larger value moves it down.
    const int fuss = unten + (format == 1 ? 252 : format == 2 ? 130 : 267);
    p.drawText(QPoint(px(links), px(fuss) + p.fontMetrics().ascent()),
               Meldungstext(551) + QStringLiteral(" V10.x.x.x") + QStringLiteral("  -  Valdrix Röhrenprüftechnik"));
    p.setPen(Qt::black);
}

void TfrmDruckdesigner::pntOutputMouseDown(int pxX, int pxY)
{
    // Turns pixels into whole millimetres, the reverse of px; the fraction is cut off, so at a
    // scale of 4 pixel 90 becomes 22.
    const int x = static_cast<int>(pxX / m_massstab);
    const int y = static_cast<int>(pxY / m_massstab);
    m_modus = Vorschau::Modus::Keiner;
    const Vorschau::Treffer t = Vorschau::trefferSuchen(*grdZeichnen, x, y);
    if (t.zeile < 1)
        return;
    // The hit object must become the current row before the drag starts, because
    // pntOutputMouseMove takes its row from there. A click beside all objects leaves the selection
    // alone.
    grdZeichnen->setCurrentCell(t.zeile, kArt);
    m_ziehen = true;
    m_modus = t.modus;
    pntOutput->setCursor(Qt::PointingHandCursor);
}

void TfrmDruckdesigner::pntOutputMouseMove(int pxX, int pxY)
{
    if (!m_ziehen)
        return;
    const int zeile = grdZeichnen->currentRow();
    if (zeile < 1)
        return;
    // Passes the position with its fraction and changes the grid alone; the form follows through
    // zelleGeaendert.
    Vorschau::ziehen(*grdZeichnen, zeile, m_modus, pxX / static_cast<double>(m_massstab), pxY / static_cast<double>(m_massstab));
    neuZeichnen();
}

// Also runs after a press that hit nothing, so it resets everything without asking whether a drag
// was under way.
void TfrmDruckdesigner::pntOutputMouseUp()
{
    m_ziehen = false;
    m_modus = Vorschau::Modus::Keiner;
    pntOutput->unsetCursor();
    neuZeichnen();
}
