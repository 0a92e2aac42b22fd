#pragma once
// The picture window of the tester program: the photo of the tube loaded last, a photo
// and a drawing of its socket. A small tool window without buttons; the tube loader
// shows it and runs SockelbildLadenExecute and RoehrenbildLadenExecute, the print
// designer runs RoehrenbildLadenExecute alone (the path found is left in
// roehrenDb().roehrenbildDatei). The names come from the program (programmanbindung.h).
#include <QDialog>
#include <QHash>
#include <QImage>

class QLabel;

// Shows the picture in the label, shrunk to the label's size when it is larger and never
// enlarged; an empty picture empties the label. Every picture control of the tube windows
// shows its pictures so.
void BildInLabelZeigen(QLabel *ziel, const QImage &bild);

class TfrmValdrixBilder : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixBilder(QWidget *parent = nullptr);

    void SockelbildLadenExecute();
    void RoehrenbildLadenExecute();
    // The picture controls at faktor (at most 1) of their designed size, so that the window
    // fits beside the main window on a smaller screen; the pictures shrink with them.
    void bildgroesseSetzen(double faktor);

    // The picture controls; each shrinks a larger picture to its size and never enlarges one.
    QLabel *imgRBild;
    QLabel *imgSockelFoto;
    QLabel *imgFassungBild;

private:
    void bildZeigen(QLabel *ziel, const QImage &bild);
    void bildLeeren(QLabel *ziel);
    // The pictures shown as read from their files, for a change of the controls' size.
    QHash<QLabel *, QImage> m_gelesen;
};
