#pragma once
// What the re-import dialog and the copy-selection dialog share: the source list
// grdKennlinieKopieAuswahl, the target list grdKopierenNach, the mapping between them
// (KurvenZuordnung) with its handlers, and the arrows drawn between the lists.
#include "tester/curves/kurvenzuordnung.h"

#include <QDialog>
#include <QPoint>

class GridWidget;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

class KurvenZuordnungsDialog : public QDialog {
    Q_OBJECT
public:
    KurvenZuordnungsDialog(int quellen, int ziele, QWidget *parent = nullptr);

    GridWidget *grdKennlinieKopieAuswahl = nullptr;
    GridWidget *grdKopierenNach = nullptr;
    KurvenZuordnung zuordnung;

    void actLoeschegrdKoordinatenExecute();
    void actStandardcopyExecute();
    void actPfeileVerschiebenExecute(int start);
    void btnPfeileAbwaertsClick();
    void btnPfeileAufwaertsClick();
    void btnNextFreePositionClick();
    void grdKennlinieKopieAuswahlClick(int spalte, int zeile);
    void grdKopierenNachClick(int spalte, int zeile);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;
    // The layout the dialogs put their own controls into, beside the lists.
    QVBoxLayout *seite = nullptr;
    QHBoxLayout *listen = nullptr;
    // A button on the side, and the three buttons that move the arrows.
    QPushButton *knopf(const char *name, const QString &text);
    void pfeilKnoepfe();

private:
    // The lists, built at the first show (the derived dialog's controls follow).
    void grundBauen(int quellen, int ziele);
    void cursorSetzen(bool hand);
    QPoint m_zeiger;
};
