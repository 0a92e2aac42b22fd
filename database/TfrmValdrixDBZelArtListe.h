#pragma once
// The tube-type list "Valdrix - Datenbank" over "ZelArt.dbf": columns 1 to 18 show fields
// 0 to 17 under the field names, the warning label, labC with the table's header byte 15,
// and hints that translate the type names of column 1 into a chosen language.
#include "database/referenzliste.h"

class TfrmValdrixDBZelArtListe : public ReferenzListe {
    Q_OBJECT
public:
    explicit TfrmValdrixDBZelArtListe(QWidget *parent = nullptr);
    QString druckTitel() const override { return QString::fromUtf8("Röhrenart"); }
    void tmrIdleTimerArt();
    // The hint of a cell: the translation of a column 1 name unless the language is German.
    QString grdAusgabeGridHint(int spalte, int zeile) const;

    QLabel *labWarnung;
    QLabel *labC;

protected:
    QString tabellenDatei() const override { return QStringLiteral("ZelArt.dbf"); }
    QString standardAbfrage() const override { return QStringLiteral("ZelArt alle.dba"); }
    QVector<Spalte> spalten() const override;
    std::function<void()> &editor() const override;
    void nachSeiteFuellen() override;
};
