#pragma once
// Asks for a stock #ID, typed or read by a barcode scanner, for the tester program's F2
// key. Shown modally; Enter (or a line feed) takes the first line, Esc closes. The answer
// is roehrenDb().tubestockId: the ID, or -1 when none was given.
#include <QDialog>

class QPlainTextEdit;

// The ID a line gives: the text behind its first "#" (the whole line without one), read as
// a whole number from its leading digits; -1 when there are no digits.
int TubestockIdAusZeile(const QString &zeile);

class TfrmIDSucheInTubestock : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmIDSucheInTubestock(QWidget *parent = nullptr);

    void FormActivate();
    void memBarcodereaderEnter();

    QPlainTextEdit *memBarcodereader;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_laeuft = false;
};
