#pragma once
// The web links window: ten edits with addresses the operator finds useful; a double
// click opens one in the browser. The list is shared by all workstations ("Valdrix_Links.dat"
// in the common settings folder): it is read whenever the window is shown and written
// when it closes after an edit, so a window left open unedited never overwrites the
// edits of another workstation.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmValdrixDBInternetLinks : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixDBInternetLinks(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnOKClick();
    // The double click of edit n (1..10).
    void edtLinkDblClick(int n);
    void LinksLadenExecute();
    void LinksSpeichernExecute();

    QLineEdit *edtLink[10] = {};
    QLabel *Label1;
    QPushButton *btnOK;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString datei() const;
    bool m_geaendert = false;
    QStringList m_gelesen; // the links as this window read them (the base of a merge)
};
