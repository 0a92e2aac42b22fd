#include "database/referenzliste.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "database/referenztabellen.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

ReferenzListe::ReferenzListe(QWidget *parent) : TabellenListe(parent)
{
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    // No barcode input and no Cyrillic search on these lists.
    memBarcodereader->hide();
    btnKyrillisch->hide();
    if (auto *l = findChild<QLabel *>(QStringLiteral("labSucheName")))
        l->hide();
}

QString ReferenzListe::loeschFrage() const
{
    return Meldungstext(682);
}

void ReferenzListe::nachAuswahl()
{
    // An empty box makes a later re-sort open the query form for the operator.
    if (boxLeeren())
        cboAusgabe->setEditText(QString());
}

void ReferenzListe::editorZeigen()
{
    const std::function<void()> &f = editor();
    if (f)
        f();
}

void ReferenzListe::layoutBeiAktivierung()
{
    RoehrenDbZustand &z = roehrenDb();
    // The record locks lie in the common data folder, named after the table.
    const QString tabelle = QDir(tabellenordner()).filePath(tabellenDatei());
    z.sperrPfad = z.sperrordner.isEmpty()
                      ? tabelle
                      : QDir(z.sperrordner).filePath(z.tabellenname.isEmpty() ? tabellenDatei() : z.tabellenname);
    const QVector<Spalte> s = spalten();
    for (int r = 1; r < grdAusgabe->rowCount(); ++r)
        for (int c = 0; c < grdAusgabe->colCount(); ++c)
            grdAusgabe->setCell(c, r, QString());
    grdAusgabe->setColCount(static_cast<int>(s.size()) + 1);
    grdAusgabe->setCell(0, 0, Meldungstext(597));
    for (int i = 0; i < s.size(); ++i) {
        const Spalte &sp = s.at(i);
        grdAusgabe->setzeSpaltenCode(i + 1, sp.code);
        const QString text = sp.meldung > 0 ? Meldungstext(sp.meldung) : sp.kopf;
        if (!text.isEmpty() || !sp.leerBehalten)
            grdAusgabe->setCell(i + 1, 0, text);
    }
}

ListenLoeschung ReferenzListe::satzLoeschen(int treffer, const QString &zeilenBezeichnung)
{
    // The record must still be the row's (column 1 shows field 0).
    return TrefferGesperrtLoeschen(treffer,
                                   [&] { return dbase_feldtext(0).trimmed() == zeilenBezeichnung.trimmed(); });
}
