#pragma once
// The stock list " - Röhrenbestand": the table list over the table a list definition
// (".dbm", DatenbankDbmLaden) names, with its caption, default saved query, up to ten tabs
// of columns and its lock settings; the traffic-light colours of the percentage columns
// 6, 8, 10 and 12, marking and unmarking of every hit, the barcode search by designation
// or "#ID", the stock summary and roll printing. In the tester program it only chooses a
// stock record (Bestandsmodus 3: choosing a row closes the list).
#include "tester/database/TabellenListe.h"

class QCheckBox;
class QTabWidget;

class TfrmTubestock_Liste : public TabellenListe {
    Q_OBJECT
public:
    explicit TfrmTubestock_Liste(QWidget *parent = nullptr);
    ~TfrmTubestock_Liste() override;

    void PageControl1Change();
    // The column definition of the selected tab.
    void actEinstellungenLadenExecute();
    void btnNeuerDatensatzClick() override;
    void memBarcodereaderEnter() override;
    void btnZusammenstellungClick();
    void btnSpezialClick();
    void btnMarkierenClick();
    void btnUnmarkierenClick();
    // The tester program's start-up: a chooser without editing buttons.
    void TesterModusSetzen();

    QString druckTitel() const override;

    QTabWidget *PageControl1;
    QPushButton *btnZusammenstellung;
    QPushButton *btnMarkieren;
    QPushButton *btnUnmarkieren;
    QPushButton *btnSpezial;
    QCheckBox *chkFarbe;

protected:
    QString tabellenDatei() const override;
    QString standardAbfrage() const override;
    QString offeneListeKennung() const override { return QStringLiteral("2"); }
    void editorZeigen() override;
    void layoutBeiAktivierung() override;
    void reiterZeigen(int n) override;
    QString namensFeld() const override { return QStringLiteral("DESIGNATIO"); }
    QString anzeigefeld() const override;
    bool waehlerModus() const override;
    ListenLoeschung satzLoeschen(int treffer, const QString &zeilenBezeichnung) override;
    void nachSeiteFuellen() override;
    void done(int r) override;

private:
    void markieren(bool ja);
};
