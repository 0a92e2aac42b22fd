#pragma once
// The socket list "Valdrix - Datenbank" over "ZelSockel.dbf": pages of 6 sockets in rows of
// 71 pixels with the pin picture, the photo and the drawing of each, and the print with
// pictures ("&drucken mit Bildern").
#include "database/referenzliste.h"

#include "platform/stringgrid.h"

class QProgressBar;

// The hidden print grid of the print with pictures: the header row 40 pixels high, the
// others 220; six columns of fixed widths.
class SockelDruckGrid : public MemoryGrid {
public:
    SockelDruckGrid();
    int colWidth(int col) const override;
    int rowHeight(int row) const override { return row == 0 ? 40 : 220; }
    QFont gridFont() const override { return QFont(QStringLiteral("Tahoma"), 8); }
};

class TfrmValdrixDBZelSockelListe : public ReferenzListe {
    Q_OBJECT
public:
    explicit TfrmValdrixDBZelSockelListe(QWidget *parent = nullptr);
    QString druckTitel() const override { return QString::fromUtf8("Röhrensockel"); }
    // Prints the hit list with the pictures: 1 printed, 0 the printer is busy, -1 cancelled.
    int btnLangListeClick();

    QPushButton *btnLangListe;
    QProgressBar *ProgressBar1;
    SockelDruckGrid grdLangListe;

protected:
    QString tabellenDatei() const override { return QStringLiteral("ZelSockel.dbf"); }
    QString standardAbfrage() const override { return QStringLiteral("ZelSockel alle.dba"); }
    QVector<Spalte> spalten() const override;
    std::function<void()> &editor() const override;
    bool trefferNachEditorWaehlen() const override { return true; }
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};
