#pragma once
// The regeneration-mode editor: one record of "Regeneri.dbf" with its 20 stages in a grid,
// exchanged with a spreadsheet through "Regeneriertabelle.csv" in the program folder.
#include "database/referenzmaske.h"

class GridWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TfrmValdrixDBRegeneriMaske : public ReferenzMaske {
    Q_OBJECT
public:
    explicit TfrmValdrixDBRegeneriMaske(QWidget *parent = nullptr);

    void FormNachGlobal() override;
    void GlobalNachForm() override;
    void btnNeuerClick();
    void btnDublizierenClick();
    void btnToCSVClick();
    void btnFormCSVClick();

    QLineEdit *edtRegeneri_nrverfahre;
    QLineEdit *edtRegeneri_nameverfah;
    QPlainTextEdit *memRegeneri_Bemerkung;
    GridWidget *grdRegenerieren;
    QPushButton *btnToCSV;
    QPushButton *btnFormCSV;
    QLabel *labWarnung;

protected:
    void datensatzLesen(quint32 n) override { RegeneriDatensatzLesen(n); }
    ReferenzSpeichern speichern() override { return RegeneriSpeichern(); }
    void neuBeiAktivierung() override;
    void nachSpeichern() override;
    void showEvent(QShowEvent *e) override;

private:
    void neueNummer();
};
