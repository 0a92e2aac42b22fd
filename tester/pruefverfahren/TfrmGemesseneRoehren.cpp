/*
 * Shows the list of measured tubes, whose rows live as CSV bytes in a CsvListe behind the grid,
 * and keeps the local CSV file in step with them. Two members steer this: m_dateiLaenge tells
 * whether the file can simply be extended, m_dateiBeschaedigt blocks the automatic writes.
 * lokaleDateiLaden sets both, and zeileHinzufuegen appends while the length is known, otherwise it
 * goes through the whole write in lokaleDateiSpeichern. Loading another list or clearing the table
 * resets both, so the next save replaces the local file.
 */
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"

#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/speicherfehler.h"
#include "common/zustand.h"
#include "platform/gridcsv.h"
#include "platform/csvliste.h"
#include "platform/ganzdatei.h"
#include "platform/gridansicht.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/pruefverfahren/gemesseneroehren.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("tuberesults (*.csv)");
// A list file larger than this is not read (as the grid lists' loader).
constexpr qint64 kGrenzeBytes = 256LL * 1024 * 1024;
}

// Builds the window in code. The order matters towards the end: the grid needs its CsvListe and
// then its header row before the headers are copied to VrStringList1, from which they are restored
// after each load or clear.
TfrmGemesseneRoehren::TfrmGemesseneRoehren(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmGemesseneRoehren"));
    setWindowTitle(QStringLiteral("Liste der gemessenen Röhren"));
    auto *l = new QVBoxLayout(this);
    auto *knoepfe = new QHBoxLayout;
    auto knopf = [&](const char *name, const QString &text, void (TfrmGemesseneRoehren::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        knoepfe->addWidget(b);
        return b;
    };
    knopf("btnZwischenablage", QStringLiteral("->Zwischenablage"), &TfrmGemesseneRoehren::btnZwischenablageClick);
    knopf("btnLadenCsv", QStringLiteral("laden (csv)"), &TfrmGemesseneRoehren::btnLadenCsvClick);
    knopf("btnSpeichernCsv", QStringLiteral("speichern unter (csv)"), &TfrmGemesseneRoehren::btnSpeichernCsvClick);
    knopf("btnTabelleLoeschen", QStringLiteral("Tabelle löschen"), &TfrmGemesseneRoehren::btnTabelleLoeschenClick);
    auto box = [&](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        // setChecked does not emit clicked, so no handler runs here and the column widths stay as
        // they are.
        c->setChecked(true);
        knoepfe->addWidget(c);
        return c;
    };
    chkSystem1 = box("chkSystem1", QStringLiteral("1"));
    chkSystem2 = box("chkSystem2", QStringLiteral("2"));
    chkSystem3 = box("chkSystem3", QStringLiteral("3"));
    // Box "1" runs the handler of box "2", as designed.
    connect(chkSystem1, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem2Click);
    connect(chkSystem2, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem2Click);
    connect(chkSystem3, &QCheckBox::clicked, this, &TfrmGemesseneRoehren::chkSystem3Click);
    knoepfe->addStretch();
    l->addLayout(knoepfe);

    // The rows live in a model over the file's bytes: a list of many thousand rows costs
    // its file, not a table item a cell.
    grdGemesseneRoehren = new GridAnsicht(this, 1, 1, 0, 1);
    // zeilen() casts the grid's cells to CsvListe without a check, so whatever is handed to
    // uebernehmen has to be one.
    grdGemesseneRoehren->uebernehmen(std::make_unique<CsvListe>(kGemesseneRoehrenSpalten, 2, 0, 1));
    grdGemesseneRoehren->setObjectName(QStringLiteral("grdGemesseneRoehren"));
    grdGemesseneRoehren->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
    // An edit in a cell would change the bytes without resetting m_dateiLaenge, and the file would
    // then wrongly count as being in step.
    grdGemesseneRoehren->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGemesseneRoehren->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList &koepfe = GemesseneRoehrenKoepfe();
    grdGemesseneRoehren->setRowCells(0, 0, koepfe.constData(), int(koepfe.size()));
    l->addWidget(grdGemesseneRoehren, 1);
    labDateiGemesseneRoehren = new QLabel(this);
    labDateiGemesseneRoehren->setObjectName(QStringLiteral("labDateiGemesseneRoehren"));
    l->addWidget(labDateiGemesseneRoehren);
    resize(900, 400);

    FensterKonvention(this, QStringLiteral("frmGemesseneRoehren"), Beschriftung::Unveraendert);
    // Beyond the window, the grid's fonts follow the screen height.
    if (SkalierungAktiv())
        GridSchriftenSkalieren(grdGemesseneRoehren, SkalierungZaehler() + 10, SkalierungNenner());
    // The headers and the column count as designed.
    for (int c = 0; c < grdGemesseneRoehren->colCount(); ++c)
        VrStringList1.append(grdGemesseneRoehren->cell(c, 0));
    m_spaltenAnzahl = grdGemesseneRoehren->colCount();
}

void TfrmGemesseneRoehren::showEvent(QShowEvent *e)
{
    // The path label is refreshed at each showing, so a data folder changed in the meantime is
    // picked up.
    QDialog::showEvent(e);
    FormActivate();
}

QString TfrmGemesseneRoehren::lokaleDatei()
{
    return Pfade::inOrdner(bibliothek().lokaleDatenOrdner, QStringLiteral("tuberesults.csv"));
}

void TfrmGemesseneRoehren::FormActivate()
{
    labDateiGemesseneRoehren->setText(QDir::toNativeSeparators(lokaleDatei()));
}

void TfrmGemesseneRoehren::GemesseneRoehrenSpaltenSetzen()
{
    ::GemesseneRoehrenSpaltenSetzen(*grdGemesseneRoehren, VrStringList1.mid(0, m_spaltenAnzahl));
}

CsvListe &TfrmGemesseneRoehren::zeilen()
{
    // Holds because the constructor and dateiLaden both give the grid a CsvListe.
    return static_cast<CsvListe &>(grdGemesseneRoehren->zellen());
}

// The rows are replaced only once the file is open and within the size limit, so false leaves the
// shown list untouched. Damaged content still returns true: the rows that could be read are shown
// and beschaedigt is set.
bool TfrmGemesseneRoehren::dateiLaden(const QString &pfad, QString *fehler, bool *beschaedigt)
{
    *beschaedigt = false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        *fehler = datei.errorString();
        return false;
    }
    // Checked before readAll, so that an oversized file is not pulled into memory first.
    if (datei.size() > kGrenzeBytes) {
        *fehler = QStringLiteral("Datei zu groß");
        return false;
    }
    const QByteArray daten = datei.readAll();
    CsvListe::Lesen lesen;
    auto liste = std::make_unique<CsvListe>(CsvListe::ausBytes(daten, kGemesseneRoehrenSpalten, 0, 1, &lesen));
    grdGemesseneRoehren->uebernehmen(std::move(liste));
    GemesseneRoehrenSpaltenSetzen();
    if (lesen.beschaedigt) {
        *beschaedigt = true;
        *fehler = QDir::toNativeSeparators(pfad) + QString::fromUtf8(" ist beschädigt (") + lesen.grund + QLatin1Char(')');
    }
    return true;
}

bool TfrmGemesseneRoehren::lokaleDateiLaden(QString *fehler)
{
    const QString pfad = Pfade::finden(lokaleDatei());
    // A missing file is no error: fehler and both state members are left alone. With the initial
    // length of -1, the next save writes the file whole.
    if (!QFileInfo::exists(pfad))
        return false;
    QString grund;
    bool beschaedigt = false;
    const bool ok = dateiLaden(pfad, &grund, &beschaedigt);
    if (!ok) {
        // Not read: the list stays as it is and the file is not written over from it.
        m_dateiLaenge = -1;
        // An unreadable file is treated like a damaged one, so neither an appended row nor a whole
        // write can replace what it holds.
        m_dateiBeschaedigt = true;
        grund = QDir::toNativeSeparators(pfad) + QString::fromUtf8(" nicht lesbar (") + grund + QLatin1Char(')');
    } else {
        m_dateiBeschaedigt = beschaedigt;
        // In step while the rows shown are the file's bytes (the headers as designed).
        const QByteArrayView b = zeilen().bytes();
        QFile datei(pfad);
        m_dateiLaenge = -1;
        // The file is read again and compared byte for byte with the list, after the designed
        // headers were put in. Any difference leaves -1, so the next added row causes a whole
        // write instead of an append.
        if (!beschaedigt && datei.open(QIODevice::ReadOnly) && datei.size() == b.size() && datei.readAll() == b)
            m_dateiLaenge = b.size();
    }
    if (fehler)
        *fehler = m_dateiBeschaedigt ? grund + QString::fromUtf8(" - die Datei wird nicht überschrieben") : QString();
    // False for a damaged file too, although its readable rows are now in the grid.
    return ok && !m_dateiBeschaedigt;
}

bool TfrmGemesseneRoehren::ganzSchreiben(const QString &pfad)
{
    const QByteArrayView b = zeilen().bytes();
    // A short write counts as a failure, not only an error from the device.
    return GanzeDatei::schreiben(pfad, [&](QIODevice &d) { return d.write(b.data(), b.size()) == b.size(); });
}

bool TfrmGemesseneRoehren::lokaleDateiSpeichern()
{
    // A damaged file stays as it was found; a file in step with the list needs nothing.
    if (m_dateiBeschaedigt || m_dateiLaenge >= 0)
        return true;
    if (!ganzSchreiben(Pfade::finden(lokaleDatei())))
        return false;
    // Set only after a successful write; after a failure it stays -1 and the next call tries
    // again.
    m_dateiLaenge = zeilen().bytes().size();
    return true;
}

bool TfrmGemesseneRoehren::zeileHinzufuegen(const QStringList &zeile, QString *fehler)
{
    // The count before adding is also the index of a row placed behind all others: with 5 rows
    // that is 5. Any other index means that the row landed among existing ones, and the file
    // cannot just be extended.
    const int vorher = grdGemesseneRoehren->rowCount();
    const int r = GemesseneRoehreAnhaengen(*grdGemesseneRoehren, zeile);
    grdGemesseneRoehren->selectRow(r);
    grdGemesseneRoehren->scrollTo(grdGemesseneRoehren->model()->index(r, 0));
    // The row stays in the list and is selected; only the file goes without it.
    if (m_dateiBeschaedigt) {
        if (fehler)
            *fehler = QDir::toNativeSeparators(Pfade::finden(lokaleDatei()))
                      + QString::fromUtf8(" ist beschädigt - die Zeile wurde nicht gespeichert");
        return false;
    }
    // The new last row is appended to the file that holds the rows before it.
    if (m_dateiLaenge >= 0 && r == vorher) {
        const QByteArrayView neu = zeilen().bytesAb(r);
        if (GanzeDatei::anhaengen(Pfade::finden(lokaleDatei()), m_dateiLaenge, neu)) {
            // Keeps the length equal to that of the list: 1000 bytes and a new row of 80 give
            // 1080.
            m_dateiLaenge += neu.size();
            return true;
        }
    }
    // Needed after a failed append as well: with a length of 0 or more, lokaleDateiSpeichern would
    // return true without writing.
    m_dateiLaenge = -1;
    const bool ok = lokaleDateiSpeichern();
    if (!ok && fehler)
        *fehler = SpeicherFehlerText(QStringLiteral("tuberesults.csv"));
    return ok;
}

void TfrmGemesseneRoehren::btnZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdGemesseneRoehren));
}

void TfrmGemesseneRoehren::btnLadenCsvClick()
{
    const QString pfad = Prompt::aktuell().dateiOeffnen(QString(), bibliothek().lokaleDatenOrdner, kFilter);
    if (!pfad.isEmpty()) {
        QString fehler;
        bool beschaedigt = false;
        if (!dateiLaden(pfad, &fehler, &beschaedigt))
            Prompt::zeigen(Meldungstext(22) + QStringLiteral(" - ") + pfad);
        else if (beschaedigt)
            Prompt::zeigen(fehler);
        // The list loaded is the operator's list now: the local file gets it whole.
        m_dateiLaenge = -1;
        m_dateiBeschaedigt = false;
    }
    GemesseneRoehrenSpaltenSetzen();
    // A file dialog can change the working directory of the process, so it is set back, after a
    // cancel too.
    QDir::setCurrent(bibliothek().programmordner);
}

void TfrmGemesseneRoehren::btnSpeichernCsvClick()
{
    QString pfad = Prompt::aktuell().dateiSpeichern(QString(), lokaleDatei(), kFilter);
    QDir::setCurrent(bibliothek().programmordner);
    if (pfad.isEmpty())
        return;
    // "liste" becomes "liste.csv", while "liste.txt" keeps its ending.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".csv");
    if (OrdnerIstWurzel(pfad)) {
        Prompt::zeigen(Meldungstext(845));
        return;
    }
    // The two state members are not touched, since they describe the local file and not a copy
    // saved elsewhere.
    if (ganzSchreiben(pfad))
        Prompt::zeigen(Meldungstext(843) + QLatin1Char(' ') + pfad);
    else
        Prompt::zeigen(Meldungstext(844));
}

void TfrmGemesseneRoehren::spaltenBreiten(int von, int bis, int breite)
{
    // The bound on colCount lets callers name fixed column ranges even if the grid has fewer
    // columns.
    for (int c = von; c <= bis && c < grdGemesseneRoehren->colCount(); ++c)
        grdGemesseneRoehren->setColumnWidth(c, breite);
}

void TfrmGemesseneRoehren::btnTabelleLoeschenClick()
{
    // Emptying every cell and then cutting to two rows leaves the header and one empty row.
    grdGemesseneRoehren->setRowCount(grdGemesseneRoehren->fixedRows());
    GemesseneRoehrenSpaltenSetzen();
    grdGemesseneRoehren->setRowCount(2);
    // The operator cleared the list: the local file is written whole from it.
    m_dateiLaenge = -1;
    m_dateiBeschaedigt = false;
    // Each system has a block of nine columns, seven narrow and two wider: 2 to 10, 11 to 19 and
    // 20 to 28. The first block has no box that hides it.
    spaltenBreiten(2, 8, 38);
    spaltenBreiten(9, 10, 45);
    // Called directly so that the other two blocks get the widths their boxes ask for.
    chkSystem2Click();
    chkSystem3Click();
}

void TfrmGemesseneRoehren::chkSystem2Click()
{
    if (chkSystem2->isChecked()) {
        spaltenBreiten(11, 17, 38);
        spaltenBreiten(18, 19, 45);
    } else {
        // Width 0 only hides the columns; their values stay in the list and are still saved.
        spaltenBreiten(11, 19, 0);
    }
}

// Does for columns 20 to 28 what chkSystem2Click does for 11 to 19.
void TfrmGemesseneRoehren::chkSystem3Click()
{
    if (chkSystem3->isChecked()) {
        spaltenBreiten(20, 26, 38);
        spaltenBreiten(27, 28, 45);
    } else {
        spaltenBreiten(20, 28, 0);
    }
}
