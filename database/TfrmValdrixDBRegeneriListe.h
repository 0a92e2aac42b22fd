/*
 * Supplies ReferenzListe with what is particular to regeneration modes, all through overrides: the
 * table file, the default query, two columns, the print title and the entry that opens the editor.
 * The rest is inherited.
 */
#pragma once
// The regeneration-mode list "Valdrix - Datenbank" over "Regeneri.dbf": number and name.
#include "database/referenzliste.h"

class TfrmValdrixDBRegeneriListe : public ReferenzListe {
    Q_OBJECT
public:
    explicit TfrmValdrixDBRegeneriListe(QWidget *parent = nullptr);
    QString druckTitel() const override { return QStringLiteral("Regeneriermodi"); }

protected:
    QString tabellenDatei() const override { return QStringLiteral("Regeneri.dbf"); }
    QString standardAbfrage() const override { return QStringLiteral("Regeneri alle.dba"); }
    QVector<Spalte> spalten() const override { return {{0, 603, {}, false}, {1, 604, {}, false}}; }
    std::function<void()> &editor() const override;
    bool boxLeeren() const override { return false; }
};
