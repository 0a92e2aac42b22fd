#pragma once
// "Liste der gemessenen Röhren": the list of measured tubes with its CSV load and save,
// clipboard copy and the boxes that show or hide the columns of systems 2 and 3. The
// rows come from the main window's "Messdaten->Liste" (gemesseneroehren.h).
#include <QDialog>
#include <QStringList>

class GridWidget;
class QCheckBox;
class QLabel;
class QPushButton;

class TfrmGemesseneRoehren : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGemesseneRoehren(QWidget *parent = nullptr);

    void FormActivate();
    void btnZwischenablageClick();
    void btnLadenCsvClick();
    void btnSpeichernCsvClick();
    void btnTabelleLoeschenClick();
    void chkSystem2Click();
    void chkSystem3Click();
    // Headers and column count as the window was designed.
    void GemesseneRoehrenSpaltenSetzen();

    // Adds the row, selects it and writes the local file; false when that write failed.
    bool zeileHinzufuegen(const QStringList &zeile);
    // The local file "tuberesults.csv": read at start-up (missing: the list stays as it is),
    // written after each added row and at shut-down.
    static QString lokaleDatei();
    bool lokaleDateiLaden();
    bool lokaleDateiSpeichern();

    GridWidget *grdGemesseneRoehren = nullptr;
    QLabel *labDateiGemesseneRoehren = nullptr;
    QCheckBox *chkSystem1 = nullptr;
    QCheckBox *chkSystem2 = nullptr;
    QCheckBox *chkSystem3 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void spaltenBreiten(int von, int bis, int breite);
    QStringList VrStringList1; // the designed headers
    int m_spaltenAnzahl = 0;
};
