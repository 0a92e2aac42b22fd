#pragma once
// The re-import dialog of a curve CSV file: verifies the loaded file at every activation,
// lists its curves (source list) beside the evaluation series (target list), and imports
// the chosen curves, axis ranges, heading, remarks, markers and annotation rows into the
// evaluation window.
#include "tester/curves/kurvencsv.h"
#include "tester/curves/kurvenzuordnungsdialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

class TfrmKennlinienCsvZurueckladen : public KurvenZuordnungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmKennlinienCsvZurueckladen(QWidget *parent = nullptr);

    // The file's bytes (the hidden grid grdCSV's content).
    void dateiLaden(const QByteArray &bytes);
    bool geprueft() const { return m_ergebnis.fehler == 0 && m_geladen; }

    void FormActivate();
    void btnImportierenClick();
    void btnAbbrechenClick();
    void tmrCloseTimer();

    QLineEdit *edtRName = nullptr;
    QLineEdit *edtUeberschrift = nullptr;
    QPlainTextEdit *memBemerkungAuswertung = nullptr;
    QLineEdit *edtMessungNummer = nullptr;
    QCheckBox *chkGrafikVorherLoeschen = nullptr;
    QCheckBox *chkRName = nullptr;
    QCheckBox *chkID = nullptr;
    QCheckBox *chkUeberschriftBemerkungen = nullptr;
    QCheckBox *chkMarkierungen = nullptr;
    QCheckBox *chkZeichenelemente = nullptr;
    QTimer *tmrClose = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<QList<QByteArray>> m_zellen;
    KurvenCsvErgebnis m_ergebnis;
    bool m_geladen = false;
};
