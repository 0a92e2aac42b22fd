#pragma once
// What the settings dialogs of the regulation thresholds, the timing delays and the
// protective limits share: number edits bound to fields of geraet(), the proposals of
// "&Standardwerte" (into the edits only), a take-over that checks every edit before it
// applies any, the settings file written whole or not at all with a message when it
// fails, and the filling of the edits on every activation or only on the first one after
// the dialog opened.
#include "tester/device/schutzeinstellungen.h"

#include <QDialog>
#include <QList>

#include <cmath>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

class EinstellungsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Fuellen { JedeAktivierung, ErsteAktivierung };
    enum class Art {
        Zahl,      // decimal edit
        Ganzzahl,  // whole-number edit (an integer field takes only a whole number)
        Zehntel,   // settle time: seconds with one decimal in the edit, tenths in the field
    };
    // One edit: its name, its field, its kind, the proposal of "&Standardwerte" with its
    // decimals, the field's name in the message of a refused edit, and the range its value
    // must lie in (bounds included; unbounded unless given).
    struct Feld {
        const char *edit;
        EinstellWert wert;
        Art art;
        double standard;
        int stellen;
        const char *name;
        double minimum = -HUGE_VAL;
        double maximum = HUGE_VAL;
    };
    struct Grenzen {
        double minimum, maximum;
    };

    // Fields into the edits.
    void WerteZeigen();
    // Edits into the fields. A bad edit is named in a message box, gets the focus and
    // nothing is taken over (false).
    bool WerteUebernehmen();
    // The proposals into the edits; nothing is taken over.
    void btnStandardwerteClick();
    // Take-over, file, close; a bad edit keeps the dialog open, a failed write is
    // reported and the values stay in force for this run.
    void btnOKClick();
    void btnAbbrechenClick();

    QLineEdit *edit(const QString &name) const;

    QPushButton *btnStandardwerte = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    EinstellungsDialog(Schutzdatei datei, Fuellen fuellen, QList<Feld> felder, QWidget *parent);

    // The edit of a field, named and checked as its kind wants.
    QLineEdit *feldEdit(const char *name, QWidget *eltern);
    // The row of "&Standardwerte", "&abbrechen" and "&OK", connected.
    QHBoxLayout *knopfzeile();

    // The range of a field's value; the default is the field's own. A dialog whose range
    // depends on other settings gives it here.
    virtual Grenzen grenzen(const Feld &f) const { return {f.minimum, f.maximum}; }
    // Runs when the edits are filled; the default shows the fields.
    virtual void FormActivate();
    // The take-over of btnOKClick; the default takes the edits over.
    virtual bool Uebernehmen();
    // After the file was written by btnOKClick.
    virtual void Gespeichert() {}
    // When the dialog opens and when it closes, whichever way.
    virtual void Geoeffnet() {}
    virtual void Geschlossen() {}

    // Writes the file; a failure is reported by its name (false).
    bool Speichern();
    // Between opening and closing.
    bool offen() const { return m_offen; }
    // A message box of the dialog; the dialog's activation when it closes again does not
    // count as one (the operator's typing stays).
    void meldung(const QString &text);

    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void done(int r) override;

private:
    void aktivieren();
    QPushButton *knopf(const char *name, const char *text);

    Schutzdatei m_datei;
    Fuellen m_fuellen;
    QList<Feld> m_felder;
    bool m_offen = false;          // between opening and closing
    bool m_gefuellt = false;       // filled since the dialog opened
    int m_eigeneMeldung = 0;       // a message box of the dialog is up
    bool m_meldungZurueck = false; // the dialog lost its activation to that box
};
