#pragma once
// The window base of the database program's three reference lists (tube types, sockets,
// regeneration modes): the table list with fixed columns set at every activation, headers
// from the message text table, no barcode or Cyrillic search, no hint, the open-list value
// left alone, deleting after "Datensatz wirklich löschen?" without attachment folders, and
// the record locks named in Sperrordner after Tabellenname.
#include "tester/database/TabellenListe.h"

#include <functional>

class ReferenzListe : public TabellenListe {
    Q_OBJECT
public:
    explicit ReferenzListe(QWidget *parent = nullptr);

protected:
    // A column: its code and header (a message text; an empty one keeps the header when
    // leerBehalten is set).
    struct Spalte {
        int code;
        int meldung;
        QString kopf;
        bool leerBehalten = true;
    };
    // The columns from 1 on; column 0's header is message text 597.
    virtual QVector<Spalte> spalten() const = 0;
    // The editor entry of referenz() the list shows its records with.
    virtual std::function<void()> &editor() const = 0;
    // The tube-type and socket lists empty the box after a selection.
    virtual bool boxLeeren() const { return true; }

    QString offeneListeKennung() const override { return {}; }
    QString gridHinweis() const override { return {}; }
    QString loeschFrage() const override;
    QString textNachSchnellsuche() const override { return {}; }
    bool trefferNachEditorWaehlen() const override { return false; }
    bool einfacheAuswahl() const override { return true; }
    void nachAuswahl() override;
    void editorZeigen() override;
    void layoutBeiAktivierung() override;
    ListenLoeschung satzLoeschen(int treffer, const QString &zeilenBezeichnung) override;
};
