#pragma once
// The tube-data list "Valdrix - Datenbank": the table list over the tube table
// "Valdrix.dbf" with ten tabs of column layouts ("Valdrix0.grd" .. "Valdrix9.grd", tagged
// value files in the program folder), the comparison-tube search and the tube record
// editor. The database program shows it; the tester program creates it and never does.
#include "tester/database/TabellenListe.h"

class QTabWidget;

class TfrmValdrixDBValdrixListe : public TabellenListe {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixDBValdrixListe(QWidget *parent = nullptr);

    void PageControl1Change();
    void Button1Click();

    QString druckTitel() const override;

    QTabWidget *PageControl1;
    QPushButton *Button1;

protected:
    QString tabellenDatei() const override { return QStringLiteral("Valdrix.dbf"); }
    QString standardAbfrage() const override { return QStringLiteral("Valdrix alle.dba"); }
    QString offeneListeKennung() const override { return QStringLiteral("1"); }
    void editorZeigen() override;
    void layoutBeiAktivierung() override;
    void reiterZeigen(int n) override;
};

// The layout file of a tab: "Valdrix" + the tab index + ".grd".
QString ValdrixListenLayoutDatei(int reiter);
