/*
 * Prints a tube box from the carton size ticked in a table, with a picture the operator can
 * choose. Each show loads the table and draws the preview. Changes stay in the grid until the save
 * button merges them with the file, while printing takes the grid as it stands, saved or not.
 * m_gelesen holds the rows as last loaded or saved and is the base of that merge. The picture is
 * kept in the shared kartonbild() and not in this window.
 */
#include "database/TfrmValdrixDBSchachteldruck.h"

#include "common/druckerauswahl.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/geteiltedatei.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"
#include "database/kartongroessen.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/database/programmanbindung.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// A guarded pointer created at first use. It turns null when the window is destroyed, so instanz()
// then returns null instead of a dangling pointer.
QPointer<TfrmValdrixDBSchachteldruck> &fensterZeiger()
{
    static QPointer<TfrmValdrixDBSchachteldruck> z;
    return z;
}

} // namespace

TfrmValdrixDBSchachteldruck::TfrmValdrixDBSchachteldruck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBSchachteldruck"));
    setWindowTitle(QString::fromUtf8("Valdrix - Druck Röhrenschachtel"));
    auto *l = new QGridLayout(this);
    l->addWidget(BenanntesLabel(this, "labKartongroesse", "Kartongröße:"), 0, 0);
    grdGroesseKarton = new GridWidget(this, kKartonSpalten, kKartonZeilen, 0, 1);
    grdGroesseKarton->setObjectName(QStringLiteral("grdGroesseKarton"));
    const char *koepfe[kKartonSpalten] = {"", "lfd.Nr.", "Länge", "Breite/Tiefe", "Bemerkungen"};
    for (int c = 0; c < kKartonSpalten; ++c)
        grdGroesseKarton->setCell(c, 0, QString::fromUtf8(koepfe[c]));
    // Each size row starts with N in the column that a click ticks; row 0 keeps its headings.
    for (int z = 1; z < kKartonZeilen; ++z)
        grdGroesseKarton->setCell(0, z, QStringLiteral("N"));
    grdGroesseKarton->setColumnWidth(0, 30);
    grdGroesseKarton->setColumnWidth(4, 200);
    l->addWidget(grdGroesseKarton, 1, 0, 1, 3);
    Image1 = Benannt(new QLabel(this), "Image1");
    // actAusgebenExecute takes the size of the preview from here; its picture area of 200 x 200
    // has to fit inside.
    Image1->setFixedSize(210, 210);
    l->addWidget(Image1, 0, 3, 3, 1);
    btnBild = BenannterKnopf(this, "btnBild", "Bild &Röhrenkarton");
    btnTabelleSpeichern = BenannterKnopf(this, "btnTabelleSpeichern", "Tabelle &speichern");
    btnDruckereinstellungen = BenannterKnopf(this, "btnDruckereinstellungen", "Druckereinstellunge&n");
    btnDrucken = BenannterKnopf(this, "btnDrucken", "&drucken");
    btnBeenden = BenannterKnopf(this, "btnBeenden", "be&enden");
    auto *k = new QGridLayout;
    k->addWidget(btnBild, 0, 0);
    k->addWidget(btnTabelleSpeichern, 0, 1);
    k->addWidget(btnDruckereinstellungen, 1, 0);
    k->addWidget(btnDrucken, 1, 1);
    k->addWidget(btnBeenden, 2, 1);
    l->addLayout(k, 2, 0, 1, 3);
    labStatus = BenanntesLabel(this, "labStatus", "");
    l->addWidget(labStatus, 3, 0, 1, 4);
    resize(720, 440);

    connect(btnBild, &QPushButton::clicked, this, &TfrmValdrixDBSchachteldruck::btnBildClick);
    // The signal gives the row first and then the column, the reverse of the order in cell() and
    // setCell().
    connect(grdGroesseKarton, &QTableWidget::cellClicked, this, [this](int zeile, int spalte) {
        grdGroesseKartonClick(zeile, spalte);
    });
    connect(btnTabelleSpeichern, &QPushButton::clicked, this, &TfrmValdrixDBSchachteldruck::btnTabelleSpeichernClick);
    connect(btnDruckereinstellungen, &QPushButton::clicked, this,
            &TfrmValdrixDBSchachteldruck::btnDruckereinstellungenClick);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmValdrixDBSchachteldruck::btnDruckenClick);
    // Closing does not save the table; only btnTabelleSpeichern writes it.
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    // This window follows H : 768 (also above 768), its grid's fonts too.
    OnCreateMeldung(QStringLiteral("ValdrixDBSchachteldruck"));
    // A manual height above 0 wins over the screen height. With 1080 the window is scaled by 1080
    // : 768, about 1.41; at exactly 768 it keeps its design size.
    const int hoehe = bibliothek().manuelleHoehe > 0 ? bibliothek().manuelleHoehe : bibliothek().bildschirmHoehe;
    if (hoehe != 768) {
        FensterSkalieren(this, hoehe, 768);
        GridSchriftenSkalieren(grdGroesseKarton, hoehe, 768);
    }
    // If a second window is built, instanz() returns that newer one.
    fensterZeiger() = this;
}

TfrmValdrixDBSchachteldruck::~TfrmValdrixDBSchachteldruck() = default;

TfrmValdrixDBSchachteldruck *TfrmValdrixDBSchachteldruck::instanz()
{
    return fensterZeiger().data();
}

void TfrmValdrixDBSchachteldruck::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
    // Emitted after the loading, so a receiver finds the table and the preview ready.
    emit aktiviert();
}

namespace {
// The rows of a carton grid as texts (cells joined by a unit separator), the unit of the
// merge with another station's save.
QStringList kartonZeilen(const StringGrid &g)
{
    QStringList zeilen;
    // The heading row is included, so a list index equals its grid row and the merge question can
    // name the row without an offset.
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList zellen;
        for (int c = 0; c < kKartonSpalten; ++c)
            zellen << g.cell(c, r);
        zeilen << zellen.join(QChar(0x1F));
    }
    return zeilen;
}
// The reverse of kartonZeilen. The grid grows when needed but does not shrink, and rows beyond the
// list keep their content. Empty cells survive the split: five cells give four separators and five
// parts again. Missing parts become empty cells.
void kartonZeilenSetzen(StringGrid &g, const QStringList &zeilen)
{
    if (g.rowCount() < zeilen.size())
        g.setRowCount(int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        const QStringList zellen = zeilen[r].split(QChar(0x1F));
        for (int c = 0; c < kKartonSpalten; ++c)
            g.setCell(c, r, zellen.value(c));
    }
}
} // namespace

void TfrmValdrixDBSchachteldruck::FormActivate()
{
    labStatus->clear();
    QString fehler;
    if (!KartonTabelleLaden(KartonTabellenDatei(), *grdGroesseKarton, &fehler))
        Prompt::zeigen(QStringLiteral("Cannot open file \"%1\". %2").arg(KartonTabellenDatei(), fehler));
    // Taken after the load, even a failed one: the base of the merge is what the grid showed
    // before the operator changed anything.
    m_gelesen = kartonZeilen(*grdGroesseKarton);
    actAusgebenExecute();
}

void TfrmValdrixDBSchachteldruck::actAusgebenExecute()
{
    QImage bild(Image1->width(), Image1->height(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    bild.fill(Qt::white);
    QPainter g(&bild);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    // A one-pixel pen reaches one pixel beyond the given size: at a width of 210 the right edge
    // falls on pixel 209, the last one.
    g.drawRect(0, 0, bild.width() - 1, bild.height() - 1);
    if (!kartonbild().bild.isNull())
        g.drawImage(QRect(QPoint(0, 0), QPoint(199, 199)), kartonbild().bild);
    // The painter has to be finished before the image it draws on is turned into a pixmap.
    g.end();
    Image1->setPixmap(QPixmap::fromImage(bild));
}

void TfrmValdrixDBSchachteldruck::btnBildClick()
{
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), AnbindungProgrammordner(),
                                                         QString::fromUtf8("Röhrenschachteln (RS): (RS*.jpg)"));
    // A cancelled dialog keeps the previous picture.
    if (datei.isEmpty())
        return;
    // The last letter picks the format: "RS12.jpg" ends in g and is decoded as JPG, a name ending
    // in p as BMP. A file that cannot be decoded gives a null image, and the preview then shows
    // just the frame.
    if (datei.endsWith(QLatin1Char('g')))
        kartonbild().bild = QImage(datei, "JPG");
    else if (datei.endsWith(QLatin1Char('p')))
        kartonbild().bild = QImage(datei, "BMP");
    kartonbild().datei = datei;
    actAusgebenExecute();
}

void TfrmValdrixDBSchachteldruck::grdGroesseKartonClick(int zeile, int spalte)
{
    // Only the tick column below the headings reacts; clicks on other cells change no tick.
    if (spalte == 0 && zeile > 0)
        KartonAnkreuzen(*grdGroesseKarton, zeile);
}

void TfrmValdrixDBSchachteldruck::btnTabelleSpeichernClick()
{
    // Another station may have saved the table since this window read it: its rows stay,
    // merged row by row with the ones changed here.
    const QString datei = KartonTabellenDatei();
    // Tells a failed write from a save that never began; only the failed write is reported below.
    bool versucht = false;
    const bool ok = GeteiltSpeichern(datei, [&] {
        versucht = true;
        // Read as this window read it: over the rows it started from (the loader fills
        // only the rows the file has).
        MemoryGrid jetzt(kKartonSpalten, kKartonZeilen, 0, 1);
        kartonZeilenSetzen(jetzt, m_gelesen);
        // If the file cannot be loaded, m_gelesen stands in for the other station's rows, so
        // nothing on that side differs from the base.
        const QStringList ihre = KartonTabelleLaden(datei, jetzt) ? kartonZeilen(jetzt) : m_gelesen;
        const QStringList zeilen = ZeilenZusammenfuehren(m_gelesen, ihre, kartonZeilen(*grdGroesseKarton),
                                                         [&](int r, const QString &i, const QString &m) {
                                                             // The unit separator is not printable, so the
                                                             // question shows semicolons. replace() changes its
                                                             // string, hence the copies of the const arguments.
                                                             return GeteilteZeileFragen(datei, QStringLiteral("Zeile %1").arg(r),
                                                                                        QString(i).replace(QChar(0x1F), QLatin1Char(';')),
                                                                                        QString(m).replace(QChar(0x1F), QLatin1Char(';')));
                                                         });
        // The merged rows go into the grid first, because the table is written from the grid.
        kartonZeilenSetzen(*grdGroesseKarton, zeilen);
        QString fehler;
        if (!KartonTabelleSpeichern(datei, *grdGroesseKarton, &fehler))
            return false;
        // The base moves on only after a successful write; after a failure the next attempt still
        // compares with the old one.
        m_gelesen = zeilen;
        return true;
    });
    if (!ok && versucht)
        Prompt::zeigen(QStringLiteral("error: cannot save file '%1', write protected?").arg(datei));
}

void TfrmValdrixDBSchachteldruck::btnDruckereinstellungenClick()
{
    // btnDruckenClick prints through the same XPrint1(), so settings made here apply there.
    XPrint1().einrichten();
}

void TfrmValdrixDBSchachteldruck::btnDruckenClick()
{
    // Removes the hint of an earlier attempt, so it does not remain after a successful print.
    labStatus->clear();
    switch (KartonDrucken(XPrint1(), *grdGroesseKarton)) {
    case 1:
        Prompt::zeigen(Meldungstext(457));
        break;
    case 2:
        // No carton is ticked: there is no size to print the box in.
        labStatus->setText(QString::fromUtf8("bitte eine Kartongröße ankreuzen - nichts gedruckt"));
        break;
    default:
        break;
    }
}
