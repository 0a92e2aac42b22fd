#pragma once
// What the glow-stabiliser and the Z-diode tester share: their presets group with the
// series-resistor choice, the result table (UBetrieb, Ustab, Istab; 200 points), the
// buttons and status line, the G3 meter as a 0-600 V voltmeter and the drawing of the
// recorded curve into the main window's first output chart. The runs themselves are the
// windows' GlimmLauf classes (glimmlauf.h), which the windows start, stop and show.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

#include <functional>

class GlimmLauf;
class GridWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class GlimmFenster : public QDialog {
    Q_OBJECT
public:
    explicit GlimmFenster(QWidget *parent = nullptr);

    // Every showing runs the activation; every close (close box, Esc, close()) the close.
    virtual void FormActivate() = 0;
    virtual void FormClose() = 0;
    void done(int ergebnis) override;

    void btnAbbrechenClick();
    void btnZwischenablageClick();

    QComboBox *cboVorwiderstand = nullptr;
    QLineEdit *edterrechneterVorwiderstand = nullptr;
    QLineEdit *edtWattVorwiderstand = nullptr;
    QLineEdit *edtMaxAnzahlMessungen = nullptr;
    GridWidget *grdMesswerte = nullptr;
    QPushButton *btnMessen = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnZwischenablage = nullptr;
    QLabel *labStatusBar = nullptr;

    double r = 0.0;        // series resistor in use (Ohm)
    double rBerechnet = 0.0;
    double leistung = 0.0; // W

    // The measuring run under the shared rule (its row counter, last current, stop).
    GlimmLauf &lauf() const { return *m_lauf; }
    const Laufwache &wache() const;
    bool laeuft() const;

    // The resistors of the choice; its text as a number.
    double vorwiderstandText() const;

    // Main window: G3 meter as "Ustab" 0..600 V (card version 6 and more) and back.
    static void g3MessgeraetStab(const QString &titel = QStringLiteral("Ustab"));
    static void g3MessgeraetZurueck();
    // The A curve of system 1, curve 1 into the main window's first output chart (title
    // "UA-Kennlinie", axis 0 .. 1.1 x uMax; currents cut to whole numbers when ganzzahlig);
    // the curve selection becomes kind 1, system 1, curve 1.
    static void kurveZeichnen(double uMax, bool ganzzahlig);

protected:
    void showEvent(QShowEvent *e) override;
    // The controls, built at the first show (the derived window's own follow).
    void grundBauen();
    // The creation convention with the table's fonts following the screen height H : 768.
    void konvention(const QString &traceName);
    bool offen = false; // shown and not closed since
    // The dialog's layout: a presets group to fill (its grid layout), the results group.
    QGridLayout *vorgaben = nullptr;
    QVBoxLayout *ergebnisse = nullptr;
    QVBoxLayout *haupt = nullptr;
    // The heading and the read-only hint memo above the groups.
    void kopf(const QString &titel, const QString &hinweis, int hoehe);
    void tabelleLeeren();
    // The window's run (made by the derived window once the result table exists) and what
    // it shows here.
    void laufVerbinden(GlimmLauf *lauf);
    GlimmLauf *m_lauf = nullptr;
    // An edit of the presets group with its label in row zeile.
    QLineEdit *vorgabeEdit(const char *name, const QString &label, const QString &einheit, int zeile,
                           const QString &start, bool nurLesen = false);
    // The rows from zeile on that both presets groups share: series resistor with its
    // computed value and power, the most measurements and the red warning.
    void vorwiderstandZeilen(int zeile, const QString &maxAnzahl);
    // The presets' edits recompute on every change, the resistor's text its power, and
    // "Messung starten" runs the measurement; then the window's size and convention.
    void fensterAbschliessen(std::initializer_list<QLineEdit *> vorgaben, const std::function<void()> &vorgabenRechnen,
                             const std::function<void()> &vorwiderstandGeaendert, const std::function<void()> &messen,
                             int breite, int hoehe, const QString &traceName);
    // The computed resistor, the resistor in use (its text in the choice) and its power.
    void vorwiderstandZeigen(double berechnet, double gewaehlt, double watt);
    void leistungZeigen(double watt);
};
