#pragma once
// "Liste der gemessenen Röhren": the list of measured tubes with its CSV load and save,
// clipboard copy and the boxes that show or hide the columns of systems 2 and 3. The
// rows come from the main window's "Messdaten->Liste" (gemesseneroehren.h).
#include <QDialog>
#include <QStringList>

class CsvListe;
class GridAnsicht;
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

    // Adds the row, selects it and appends it to the local file; false when the file did
    // not take it (fehler, if given, the line for the log).
    bool zeileHinzufuegen(const QStringList &zeile, QString *fehler = nullptr);
    // The local file "tuberesults.csv": read at start-up (missing: the list stays as it is;
    // damaged: the rows read are shown, fehler names the file and the cause, and the file is
    // not written over until the operator clears or loads the list). Each added row is
    // appended to it; the whole file is written only when the list and the file differ
    // otherwise (cleared, loaded from another file, a file that was missing), at the latest
    // at shut-down.
    static QString lokaleDatei();
    bool lokaleDateiLaden(QString *fehler = nullptr);
    bool lokaleDateiSpeichern();

    // The rows, kept as the file's bytes.
    CsvListe &zeilen();

    GridAnsicht *grdGemesseneRoehren = nullptr;
    QLabel *labDateiGemesseneRoehren = nullptr;
    QCheckBox *chkSystem1 = nullptr;
    QCheckBox *chkSystem2 = nullptr;
    QCheckBox *chkSystem3 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void spaltenBreiten(int von, int bis, int breite);
    // Reads a list file into the grid; false (fehler the reason) when it cannot be read.
    bool dateiLaden(const QString &pfad, QString *fehler, bool *beschaedigt);
    bool ganzSchreiben(const QString &pfad);
    // The local file holds exactly the rows shown (its length), or -1: it must be written whole.
    qint64 m_dateiLaenge = -1;
    // The local file was found damaged at its load: the program leaves it as it is.
    bool m_dateiBeschaedigt = false;
    QStringList VrStringList1; // the designed headers
    int m_spaltenAnzahl = 0;
};
