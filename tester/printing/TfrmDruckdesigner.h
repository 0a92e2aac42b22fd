#pragma once
// The print designer: the object table of the print form being edited (the program-wide
// form of druckzustand.h), paper format and margins, load, save, clear and test print,
// and the page preview on which objects are moved and resized with the mouse. The
// preview geometry is vorschau.h, the kind defaults designervorgaben.h.
#include "tester/printing/vorschau.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QImage>

class GridWidget;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;

class TfrmDruckdesigner : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmDruckdesigner(QWidget *parent = nullptr);
    ~TfrmDruckdesigner() override;

    void grdZeichnenComboObjectChange(int zeile, const QString &art);
    void grdZeichnenClickCell(int zeile, int spalte);
    void btnDruckformularLadenClick();
    void btnDruckformularSpeichernClick();
    void btnTabelleLoeschenClick();
    void btnTestdruckClick();
    void btnMaximizeClick();
    void edtRandLinksExit();
    void edtRandUntenExit();

    void pntOutputPaint(QPainter &p);
    void pntOutputMouseDown(int px, int py);
    void pntOutputMouseMove(int px, int py);
    void pntOutputMouseUp();

    // Shows the program-wide form in the controls.
    void tabelleAnzeigen();
    float massstab() const { return m_massstab; }
    bool istOffen() const { return m_offen; }
    // The preview picture of a kind (placeholder, logo "logo", or the chosen pictures).
    QImage vorschauBild(const QString &art) const;

    GridWidget *grdZeichnen;
    QGroupBox *grpPapierformat;
    QButtonGroup *papierKnoepfe;
    QLineEdit *edtRandLinks;
    QLineEdit *edtRandOben;
    QLineEdit *edtRandUnten;
    QPushButton *btnDruckformularLaden;
    QPushButton *btnDruckformularSpeichern;
    QPushButton *btnTabelleLoeschen;
    QPushButton *btnTestdruck;
    QPushButton *btnMaximize;
    QWidget *pntOutput;
    QLabel *labDruckformular;
    QLabel *labGlobaleDatenPfad;
    QLabel *labStatusBar;

signals:
    void aktiviert();

protected:
    void done(int r) override;

private:
    void FormActivate();
    void bilderLaden();
    void vorschauGroesse();
    void neuZeichnen();
    void zelleGeaendert(int zeile, int spalte);
    void bildObjekt(QPainter &p, int zeile, const QImage &bild);
    void anfasser(QPainter &p, double x, double y, bool aktuell);
    void schriftSetzen(QPainter &p, int zeile);
    int px(double mm) const;

    bool m_offen = false;
    bool m_laedt = false;
    float m_massstab = Vorschau::kStartMassstab;
    bool m_ziehen = false;
    Vorschau::Modus m_modus = Vorschau::Modus::Keiner;
    QHash<QString, QImage> m_bilder;
    QImage m_logo;
    QFont m_letzteSchrift;
    QColor m_letzteFarbe;
};
