/*
 * Fills a grid of four paper strips by hand or from the hit list, draws a live preview of them and
 * sends them to the printer as pages. Changes to the grid, the strip count or the barcode box lead
 * to actAusgebenExecute, which draws while m_offen is set, normally from FormActivate to
 * FormClose. Both print buttons end in RollenSeitenDrucken; the list button first reads the hit
 * records and lets a RollenPlaner cut them into pages. showEvent loads the settings and done
 * writes them, in one fixed field order. The controls may be built after the constructor, so
 * outside callers go through instanz.
 */
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/druckerauswahl.h"
#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/database/programmanbindung.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The QPointer turns null by itself when the window is destroyed, so instanz then returns nullptr
// instead of a dangling pointer. The window constructed last is the one it holds.
QPointer<TfrmValdrixDBRollendruck> &fensterZeiger()
{
    static QPointer<TfrmValdrixDBRollendruck> z;
    return z;
}

// Preview size in pixels. The width carries the six text repeats of 70 pixels each (6 * 70 = 420);
// the height is divided among the strips.
constexpr int kVorschauBreite = 420;
constexpr int kVorschauHoehe = 560;

// A whole number as the conversion of the settings reads it; false when it is none.
bool ganzeZahl(const QString &text, qint64 &wert)
{
    bool ok = false;
    wert = text.trimmed().toLongLong(&ok);
    return ok;
}

void keineZahl(const QString &text)
{
    Prompt::zeigen(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(text));
}

} // namespace

// The folder and the name are joined without a separator, so einstellungenOrdner has to end with
// one.
QString RollendruckEinstellungenDatei()
{
    return bibliothek().einstellungenOrdner + QStringLiteral("Rollendruck.dat");
}

TfrmValdrixDBRollendruck::TfrmValdrixDBRollendruck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBRollendruck"));
    setWindowTitle(QStringLiteral("Valdrix - Rollendruck"));
    // The build may be put off until the window is needed. Until fensterBauen has run, the control
    // pointers have no value and must not be used.
    FensterAufbauen(this, [this] { fensterBauen(); });
    fensterZeiger() = this;
}

void TfrmValdrixDBRollendruck::fensterBauen()
{
    auto *l = new QGridLayout(this);
    l->addWidget(BenanntesLabel(this, "labTitel", "Druck von Papierrollen als Röhrenverpackung"), 0, 0, 1, 3);
    // Four columns and five rows, one of each fixed: row 0 holds the headings, column 0 the strip
    // numbers. Cells are addressed column first, then row, the reverse of QTableWidget's own
    // order.
    grdSpalten = new GridWidget(this, 4, 5, 1, 1);
    grdSpalten->setObjectName(QStringLiteral("grdSpalten"));
    const char *koepfe[4] = {"Spalte", "Röhrenname", "Daten 1", "Daten,etc."};
    for (int c = 0; c < 4; ++c)
        grdSpalten->setCell(c, 0, QString::fromUtf8(koepfe[c]));
    grdSpalten->setColumnWidth(1, 160);
    grdSpalten->setColumnWidth(2, 160);
    grdSpalten->setColumnWidth(3, 220);
    l->addWidget(grdSpalten, 1, 0, 1, 3);

    auto *einst = new QGridLayout;
    einst->addWidget(BenanntesLabel(this, "labSpalten", "Anzahl Spalten (2-4):"), 0, 0);
    edtSpalten = Benannt(new QLineEdit(QStringLiteral("4"), this), "edtSpalten");
    edtSpalten->setReadOnly(true);
    edtSpalten->setMaximumWidth(40);
    UpDown1 = Benannt(new QSpinBox(this), "UpDown1");
    // The upper limit matches the four strip rows of the grid; a larger one would also need more
    // rows in streifen, FormActivate and the two fill loops.
    UpDown1->setRange(2, 4);
    UpDown1->setValue(4);
    einst->addWidget(edtSpalten, 0, 1);
    einst->addWidget(UpDown1, 0, 2);
    chkBarcode = Benannt(new QCheckBox(QStringLiteral("Barcode drucken (code 93)"), this), "chkBarcode");
    chkBarcode->setChecked(true);
    einst->addWidget(chkBarcode, 1, 0, 1, 3);
    rbnEinmal = Benannt(new QRadioButton(QStringLiteral("pro  Datensatz"), this), "rbnEinmal");
    rbnEinmal->setChecked(true);
    edtAnzahl = Benannt(new QLineEdit(QStringLiteral("1"), this), "edtAnzahl");
    edtAnzahl->setMaximumWidth(40);
    rbnMehrere = Benannt(new QRadioButton(QStringLiteral("Anzahl = Anzahl pro Typ"), this), "rbnMehrere");
    einst->addWidget(edtAnzahl, 2, 0);
    einst->addWidget(rbnEinmal, 2, 1, 1, 2);
    einst->addWidget(rbnMehrere, 3, 0, 1, 3);
    labDrucker = BenanntesLabel(this, "labDrucker", "");
    einst->addWidget(labDrucker, 4, 0, 1, 3);
    l->addLayout(einst, 2, 0);

    memInfo = Benannt(new QPlainTextEdit(this), "memInfo");
    memInfo->setReadOnly(true);
    memInfo->setPlainText(QString::fromUtf8(
        "Info:\n\n- ausgedrucktes Papier an den Linien schneiden\n- Röhre in Papierstreifen einrollen\n"
        "- mit Tesa od. Gummiring die Rolle fixieren\n- oberer od. unterer Rand kann umgebördelt werden, \n"
        "  damit Röhrenbezeichnung von oben sichtbar ist."));
    l->addWidget(memInfo, 2, 1);

    Image1 = Benannt(new QLabel(this), "Image1");
    Image1->setFixedSize(kVorschauBreite, kVorschauHoehe);
    l->addWidget(Image1, 1, 3, 3, 1);

    auto *knoepfe = new QGridLayout;
    btnLoeschen = BenannterKnopf(this, "btnLoeschen", "&löschen");
    btnDruckereinstellungen = BenannterKnopf(this, "btnDruckereinstellungen", "Druckereinstellunge&n");
    btnDruckenManuell = BenannterKnopf(this, "btnDruckenManuell", "manuell füllen und drucken");
    btnDruckenListe = BenannterKnopf(this, "btnDruckenListe", "selektierte Datensätze drucken");
    btnBeenden = BenannterKnopf(this, "btnBeenden", "be&enden");
    knoepfe->addWidget(btnLoeschen, 0, 0);
    knoepfe->addWidget(btnDruckereinstellungen, 0, 1);
    knoepfe->addWidget(btnDruckenManuell, 1, 0);
    knoepfe->addWidget(btnDruckenListe, 1, 1);
    knoepfe->addWidget(btnBeenden, 2, 1);
    l->addLayout(knoepfe, 3, 0, 1, 2);
    labStatusBar = BenanntesLabel(this, "labStatusBar", "");
    l->addWidget(labStatusBar, 4, 0, 1, 4);

    // edtSpalten is a read-only mirror of the spin box, and it is its text that FormClose stores.
    // Keep the two in step here.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        edtSpalten->setText(QString::number(v));
        actAusgebenExecute();
    });
    connect(grdSpalten, &QTableWidget::cellChanged, this, &TfrmValdrixDBRollendruck::actAusgebenExecute);
    // clicked reports operator clicks but not setChecked, so loading the settings does not come
    // through here.
    connect(chkBarcode, &QCheckBox::clicked, this, [this] {
        m_offen = true;
        actAusgebenExecute();
    });
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmValdrixDBRollendruck::btnLoeschenClick);
    connect(btnDruckereinstellungen, &QPushButton::clicked, this,
            &TfrmValdrixDBRollendruck::btnDruckereinstellungenClick);
    connect(btnDruckenManuell, &QPushButton::clicked, this, &TfrmValdrixDBRollendruck::btnDruckenManuellClick);
    connect(btnDruckenListe, &QPushButton::clicked, this, &TfrmValdrixDBRollendruck::btnDruckenListeClick);
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    // This window follows H : 768 (also above 768), its grid's fonts too.
    OnCreateMeldung(QStringLiteral("ValdrixDBRollendruck"));
    // A height set by hand wins over the screen height. At exactly 768 the controls keep the sizes
    // given above.
    const int hoehe = bibliothek().manuelleHoehe > 0 ? bibliothek().manuelleHoehe : bibliothek().bildschirmHoehe;
    if (hoehe != 768) {
        FensterSkalieren(this, hoehe, 768);
        GridSchriftenSkalieren(grdSpalten, hoehe, 768);
    }
}

TfrmValdrixDBRollendruck::~TfrmValdrixDBRollendruck() = default;

TfrmValdrixDBRollendruck *TfrmValdrixDBRollendruck::instanz()
{
    // Whoever reaches the window uses its controls: they are built now if they wait.
    FensterBereit(fensterZeiger().data());
    return fensterZeiger().data();
}

// The settings are in the controls before aktiviert is emitted, so a receiver finds the window
// filled.
void TfrmValdrixDBRollendruck::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
    emit aktiviert();
}

// Accepting and rejecting the dialog both pass through done, so the settings are saved however the
// operator leaves it, and before exec returns.
void TfrmValdrixDBRollendruck::done(int r)
{
    FormClose();
    QDialog::done(r);
}

int TfrmValdrixDBRollendruck::spalten() const
{
    return std::clamp(UpDown1->value(), 2, 4);
}

// Returns four strips whatever the strip count is, with empty texts for blank rows. Users such as
// the preview loop rely on that when they index up to spalten() - 1.
QVector<RollenStreifen> TfrmValdrixDBRollendruck::streifen() const
{
    QVector<RollenStreifen> s;
    for (int z = 1; z <= 4; ++z)
        s.append({grdSpalten->cell(1, z), grdSpalten->cell(2, z), grdSpalten->cell(3, z)});
    return s;
}

// After construction or FormClose m_offen is still false, so the cell and spin box changes made
// here draw nothing; the single redraw at the end shows the finished state.
void TfrmValdrixDBRollendruck::FormActivate()
{
    for (int z = 1; z <= 4; ++z)
        grdSpalten->setCell(0, z, QString::number(z));
    labDrucker->setText(XPrint1().druckerName());
    TagDateiLesen(RollendruckEinstellungenDatei(), [this](QIODevice &d) {
        chkBarcode->setChecked(IntLaden(d) != 0);
        // The values are read one after another from the stream in the order FormClose writes
        // them. All are taken before the first check, and a new field has to be added at the same
        // place in both methods.
        const QString spalten = TextLaden(d);
        const int einmal = IntLaden(d);
        const int mehrere = IntLaden(d);
        const QString anzahl = TextLaden(d);
        qint64 n = 0;
        // A strip count that is no number is reported and ends the loading here: the barcode box
        // is already set, the other controls keep what they had, and the window still opens.
        if (!ganzeZahl(spalten, n)) {
            keineZahl(spalten);
            return;
        }
        // Clamped while still 64 bits wide, so that a huge number cannot wrap in the cast to int.
        // A stored 9 becomes 4, a stored 0 becomes 2.
        UpDown1->setValue(static_cast<int>(std::clamp<qint64>(n, 2, 4)));
        edtSpalten->setText(QString::number(UpDown1->value()));
        // The two radio buttons exclude each other, and a checked one cannot be unchecked by
        // setChecked(false). If both are stored as 0 the current choice stays; if both are stored
        // as 1 rbnMehrere wins, being set last.
        rbnEinmal->setChecked(einmal != 0);
        rbnMehrere->setChecked(mehrere != 0);
        edtAnzahl->setText(anzahl);
    });
    m_offen = true;
    actAusgebenExecute();
}

// Stores the count as the text typed, number or not; btnDruckenListeClick checks it when it is
// needed. A failed write is reported but does not keep the window open.
void TfrmValdrixDBRollendruck::FormClose()
{
    m_offen = false;
    const bool barcode = chkBarcode->isChecked();
    const QString spalten = edtSpalten->text();
    const bool einmal = rbnEinmal->isChecked();
    const bool mehrere = rbnMehrere->isChecked();
    const QString anzahl = edtAnzahl->text();
    if (!TagDateiSchreiben(RollendruckEinstellungenDatei(), [&](QIODevice &d) {
            IntSpeichern(barcode ? 1 : 0, d);
            TextSpeichern(spalten, d);
            IntSpeichern(einmal ? 1 : 0, d);
            IntSpeichern(mehrere ? 1 : 0, d);
            TextSpeichern(anzahl, d);
        }))
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + RollendruckEinstellungenDatei() + QStringLiteral("', write protected?"));
}

// Draws the whole preview anew into an image and puts it into Image1. Without m_offen it returns
// at once, which spares a redraw for each control set during loading.
void TfrmValdrixDBRollendruck::actAusgebenExecute()
{
    if (!m_offen)
        return;
    QImage bild(kVorschauBreite, kVorschauHoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter g(&bild);
    const int n = spalten();
    const int w = bild.width();
    const int h = bild.height();
    // Integer division: 4 strips give 560 / 4 = 140 pixels each, 3 give 186 and leave 2 pixels
    // over at the bottom.
    const int s = h / n;
    const QImage muster(Pfade::inOrdner(Pfade::inOrdner(AnbindungProgrammordner(), QStringLiteral("pictures")),
                                        QStringLiteral("barcodexx.bmp")));
    g.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    g.setBrush(Qt::white);
    g.drawRect(0, 0, w - 1, h - 1);
    for (int i = 1; i < n; ++i)
        g.drawLine(1, i * s, w - 1, i * s);
    g.setPen(Qt::black);
    g.setFont(QFont(QStringLiteral("Arial")));
    const QVector<RollenStreifen> st = streifen();
    for (int i = 0; i < n; ++i) {
        // The rotated texts start at four fifths of the strip height. For 140 pixel strips that is
        // y = 112 in the first and 252 in the second.
        const int y = static_cast<int>(s * (i + 0.8));
        // Six repeats across the width, names at x = 10, 80, 150 and so on to 360, so that the
        // text can be read from several sides of the rolled strip.
        for (int j = 0; j <= 5; ++j) {
            TextGedrehtAusgeben(st.at(i).name, g, j * 70 + 10, y, 3.0, 90.0);
            TextGedrehtAusgeben(st.at(i).daten1, g, j * 70 + 25, y, 2.0, 90.0);
            TextGedrehtAusgeben(st.at(i).daten2, g, j * 70 + 35, y, 2.0, 90.0);
        }
        // Without a sample picture (missing or empty) no barcode box is drawn.
        if (chkBarcode->isChecked() && !muster.isNull() && muster.width() > 0 && muster.height() > 0)
            g.drawImage(QRect(QPoint(45, static_cast<int>(s * (i + 0.2))),
                              QPoint(64, static_cast<int>(s * (i + 0.8)) - 1)),
                        muster);
        // Small bold names go 15 pixels inside both edges of the strip, at y = 15 and 125 for the
        // first of four. memInfo tells the operator to fold an edge over so that the name shows
        // from above.
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(6);
        f.setBold(true);
        g.setFont(f);
        for (int j = 0; j <= 5; ++j) {
            g.drawText(QPoint(j * 70 + 10, i * s + 15), st.at(i).name);
            g.drawText(QPoint(j * 70 + 10, (i + 1) * s - 15), st.at(i).name);
        }
        // Back to the plain font, or the rotated texts of the next strip would start with the
        // small bold one.
        g.setFont(QFont(QStringLiteral("Arial")));
    }
    // The painter has to let go of the image before the image is converted to a pixmap.
    g.end();
    Image1->setPixmap(QPixmap::fromImage(bild));
}

// Headings and strip numbers stay. There is no redraw call here because the grid's cellChanged
// signal is connected to the preview.
void TfrmValdrixDBRollendruck::btnLoeschenClick()
{
    for (int z = 1; z <= 4; ++z)
        for (int c = 1; c <= 3; ++c)
            grdSpalten->setCell(c, z, QString());
}

void TfrmValdrixDBRollendruck::btnDruckereinstellungenClick()
{
    // The buttons are locked while the printer dialog is open, so that no print or second dialog
    // can be started from them meanwhile.
    for (QPushButton *b : {btnLoeschen, btnDruckereinstellungen, btnDruckenManuell, btnDruckenListe, btnBeenden})
        b->setEnabled(false);
    XPrint1().einrichten();
    for (QPushButton *b : {btnLoeschen, btnDruckereinstellungen, btnDruckenManuell, btnDruckenListe, btnBeenden})
        b->setEnabled(true);
    // The working directory is set to the program folder again after the dialog. A result of -1
    // from the save means that it failed; the chosen printer is then still shown in labDrucker.
    QDir::setCurrent(AnbindungProgrammordner());
    if (DruckerauswahlSpeichern(bibliothek().einstellungenOrdner + QStringLiteral("printer_database.dat")) == -1)
        Prompt::zeigen(QStringLiteral(
            "error 'frmValdrix_Drucken::btnDruckereinstellungenClick': Saving printer settings fo file failed"));
    labDrucker->setText(XPrint1().druckerName());
}

// Prints the grid as a single page. All four rows are handed over, and the strip count goes along
// as a separate argument.
void TfrmValdrixDBRollendruck::btnDruckenManuellClick()
{
    labStatusBar->setText(Meldungstext(311));
    RollenSeitenDrucken(XPrint1(), {streifen()}, spalten(), chkBarcode->isChecked());
    labStatusBar->clear();
}

void TfrmValdrixDBRollendruck::btnDruckenListeClick()
{
    const int n = spalten();
    qint64 anzahl = 0;
    // The typed count matters just for rbnEinmal. With rbnMehrere it is not checked and anzahl
    // stays 0, while the planner is told of the mode by its own flag.
    if (rbnEinmal->isChecked() && !ganzeZahl(edtAnzahl->text(), anzahl)) {
        keineZahl(edtAnzahl->text());
        return;
    }
    // The strips come from the stock records of the hit list; another table in the engine
    // would put its own fields on the strips.
    if (!RollenBestandstabelleOffen()) {
        labStatusBar->setText(QString::fromUtf8("keine Bestandsliste geöffnet - nichts gedruckt"));
        return;
    }
    labStatusBar->setText(Meldungstext(311));
    QVector<RollenDatensatz> saetze;
    const int treffer = dbase().trefferanzahl;
    // dbase_read makes the hit the current record, and RollenDatensatzAusTabelle takes no argument
    // but uses that record, so the two calls belong together. Hits that cannot be read are skipped
    // without a message.
    for (int k = 0; k < treffer; ++k) {
        if (dbase_read(static_cast<quint32>(dbase_trefferdatensatz(k))) != 1)
            continue;
        saetze.append(RollenDatensatzAusTabelle());
    }
    RollenPlaner planer(saetze, n, rbnMehrere->isChecked(), anzahl);
    QVector<QVector<RollenStreifen>> seiten;
    QVector<RollenStreifen> seite;
    // Each planned page is also written to the grid, so the last one stays visible there. The
    // limit is tested after the append: 10000 pages are kept and still printed, the rest is
    // dropped.
    while (planer.naechsteSeite(seite)) {
        seiten.append(seite);
        for (int z = 1; z <= 4; ++z) {
            // A page with fewer than four strips gets empty ones for the missing rows. With 3
            // strips row 4 is blanked, which removes the text of the page before.
            const RollenStreifen s = z <= seite.size() ? seite.at(z - 1) : RollenStreifen{};
            grdSpalten->setCell(1, z, s.name);
            grdSpalten->setCell(2, z, s.daten1);
            grdSpalten->setCell(3, z, s.daten2);
        }
        // A quantity beyond any roll of paper is not planned into memory page by page.
        if (seiten.size() >= 10000)
            break;
    }
    actAusgebenExecute();
    RollenSeitenDrucken(XPrint1(), seiten, n, chkBarcode->isChecked());
    labStatusBar->clear();
}

// Does nothing when no roll print window exists; it does not create one.
void RollendruckZeigen()
{
    if (TfrmValdrixDBRollendruck *f = TfrmValdrixDBRollendruck::instanz())
        f->exec();
}
