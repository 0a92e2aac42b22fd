#pragma once
// The curve popup of the evaluation chart: a list of the actions on the clicked curve. The
// chosen item index is left in the dynamic property "tag" (99: nothing chosen); item 6
// shows the group of the slope curve and keeps the popup open.
#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmKennlinienAuswertenPopUp : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    static constexpr int kNichtsGewaehlt = 99;
    static constexpr int kEintraege = 16;

    explicit TfrmKennlinienAuswertenPopUp(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    void lstPopUpClick(int index);
    void btnKennlinieSteilheitClick();
    void UpDSteilheitskennlinieClick();

    int tag() const { return property("tag").toInt(); }
    void tagSetzen(int t) { setProperty("tag", t); }

    QListWidget *lstPopUp = nullptr;
    QGroupBox *grpSteilheit = nullptr;
    QPushButton *btnKennlinieSteilheit = nullptr;
    QRadioButton *rbnX1 = nullptr, *rbnX10 = nullptr;
    QLabel *labSteilheitskennlinie = nullptr;
    QSpinBox *UpDSteilheitskennlinie = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};
