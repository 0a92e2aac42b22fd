#pragma once
// The measurement model: what the program knows of the loaded tube and its measurement,
// held without a window. The tube data (grdRoehrenDaten), the system-type tables (pin
// check, pin and name rails, tests, free pins), the results (grdEmission) with the
// colours their traffic lights give, the row chosen in the tube data, the systems chosen
// (chkSystemA..C) and the memos of the heater, short, vacuum tests and the remarks. The
// main window shows it through views that keep the controls' names; procedures, the
// switching actions and the tube logic read and write it here. Every change is announced.
#include "platform/modellgrid.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class Messmodell : public QObject {
    Q_OBJECT
public:
    enum Tabelle {
        RoehrenDaten, // grdRoehrenDaten
        PinCheck,     // grdPinCheck
        PinSchiene,   // grdPinSchiene
        NameSchiene,  // grdNameSchiene
        Test,         // grdTest
        FreiePins,    // grdFreiePins
        Emission,     // grdEmission
    };
    Q_ENUM(Tabelle)
    static constexpr int kTabellen = 7;
    // The name of a table's grid in the main window.
    static QString tabellenName(Tabelle t);
    // The memos by their names in the main window.
    static const QStringList &memoNamen();

    Messmodell();

    ModellGrid &tabelle(Tabelle t) { return *m_tabellen[size_t(t)]; }
    ModellGrid &roehrenDaten() { return tabelle(RoehrenDaten); }
    ModellGrid &emission() { return tabelle(Emission); }
    ModellGrid &test() { return tabelle(Test); }

    // The lines of a memo (none when it is empty); a name that is not one of memoNamen
    // reads empty and ignores writes.
    QStringList memoZeilen(const QString &memo) const;
    QString memoText(const QString &memo) const;
    void memoSetzen(const QString &memo, const QStringList &zeilen);
    void memoTextSetzen(const QString &memo, const QString &text);
    void memoAnhaengen(const QString &memo, const QString &zeile);

    // The row of the tube data chosen (-1: none).
    int gewaehlteZeile() const { return m_zeile; }
    void zeileWaehlen(int zeile);
    // System s (1..3) chosen for the tests; outside 1..3 none.
    bool systemGewaehlt(int s) const;
    void systemWaehlen(int s, bool an);

    // Everything as a fresh program has it: the tables in their start size with their
    // headings, no colours, empty memos, no row chosen, every system chosen.
    void zuruecksetzen();

signals:
    // A cell of a table changed (col -1: cells of the whole row; row -1: its size).
    void tabelleGeaendert(Messmodell::Tabelle tabelle, int col, int row);
    void memoGeaendert(const QString &memo);
    // The chosen row or the chosen systems.
    void auswahlGeaendert();
    // The current system's tube data were taken over into roehre() (GridToGlobal).
    void roehreUebernommen();

private:
    std::array<ModellGrid *, kTabellen> m_tabellen{};
    QStringList m_memoTexte; // by memoNamen
    int m_zeile = -1;
    bool m_systeme[3] = {true, true, true};
};

Messmodell &messmodell();
void messmodellZuruecksetzen();
