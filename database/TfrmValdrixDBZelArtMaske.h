#pragma once
// The tube-type editor: one record of "ZelArt.dbf" (74 fields by position, field 51 the
// remarks memo), with the key filters of the must/may and rail edits and the translated
// type name.
#include "database/referenzmaske.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TfrmValdrixDBZelArtMaske : public ReferenzMaske {
    Q_OBJECT
public:
    explicit TfrmValdrixDBZelArtMaske(QWidget *parent = nullptr);

    void FormNachGlobal() override;
    void GlobalNachForm() override;
    void btnNeuerClick();
    void btnDublizierenClick();
    void edtroehrenartChange();

    // The edit of a text field (0-40, 65-73), the box of a flag field (41-50, 52-64).
    QLineEdit *edit(int feld) const { return m_edits[feld]; }
    QCheckBox *box(int feld) const { return m_boxen[feld]; }

    QLineEdit *edtroehrenart;
    QPlainTextEdit *membemerkung;
    QPlainTextEdit *Memo1;
    QLabel *labRoehrenartTranslation;

protected:
    void datensatzLesen(quint32 n) override { ZelArtDatensatzLesen(n); }
    ReferenzSpeichern speichern() override { return ZelArtSpeichern(); }
    void neuBeiAktivierung() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Empties the edits and the remarks; unticks the boxes nur those a new record clears (or all).
    void leeren(bool alleBoxen);
    QLineEdit *m_edits[ZelArt::kFelder] = {};
    QCheckBox *m_boxen[ZelArt::kFelder] = {};
};
