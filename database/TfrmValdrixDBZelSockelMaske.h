/*
 * Declares the form that ties the general record handling of ReferenzMaske to the socket table
 * through its overrides.
 */
#pragma once
// The socket editor: one record of "ZelSockel.dbf" with its pin picture, drawing and photo.
#include "database/referenzmaske.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TfrmValdrixDBZelSockelMaske : public ReferenzMaske {
    Q_OBJECT
public:
    explicit TfrmValdrixDBZelSockelMaske(QWidget *parent = nullptr);

    void FormNachGlobal() override;
    void GlobalNachForm() override;
    void btnNeuerClick();
    void btnDublizierenClick();
    void btnSockelbildWaehlenClick();

    // The constructor creates these widgets with the window as parent, so Qt deletes them with it;
    // do not delete them separately.
    QLineEdit *edtsockel;
    QLineEdit *edtsockelbild;
    QLineEdit *edtSockel_Bemerkungen;
    QLineEdit *edtSockelcode;
    QLineEdit *edtWehrmacht_LGNR;
    QLineEdit *edtSockel_AnzPins;
    QCheckBox *chkSockel_Selektieren;
    QCheckBox *chkSockel_BatchAutostart;
    QPushButton *btnSockelbildWaehlen;
    QLabel *imgSockelbild;
    QLabel *imgFassungBild;
    QLabel *imgSockelFoto;
    QLabel *labWarnung;
    // The picture files shown (empty: none).
    QString sockelbildDatei, fassungsbildDatei, sockelfotoDatei;

protected:
    // These two overrides direct the base class to the socket table; the values themselves pass
    // through FormNachGlobal() and GlobalNachForm().
    void datensatzLesen(quint32 n) override { ZelSockelDatensatzLesen(n); }
    ReferenzSpeichern speichern() override { return ZelSockelSpeichern(); }
    void neuBeiAktivierung() override;

private:
    void bildZeigen(QLabel *ziel, QString &datei, const QString &pfad);
    void bilderZeigen();
};
