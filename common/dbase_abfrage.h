#pragma once
// Queries over the table open in engine instance 1: the criteria check, the field
// comparison, the run into a result grid, the hit list and the .dba query files.
// The query definition and the results live in dbase() (common/dbase.h).
#include "platform/stringgrid.h"

#include <QString>

#include <vector>

class DbaseInstanz;

// The hit list as the query window keeps it: the hits' record numbers in their order and
// nothing more. Row i is hit i (one empty row after the last), column 0 its record number,
// columns 1 and 2 its display texts (the fields with trailing blanks removed), read from
// the record when asked for, from the table the query ran on while instance 1 has it open
// (else empty), leaving the current record and the text buffer as they were. Only the
// query writes it; single cells written from outside are ignored.
class TrefferListe : public StringGrid {
public:
    int colCount() const override { return 3; }
    int rowCount() const override { return m_zeilen; }
    void setColCount(int) override {}
    // Keeps the first n - 1 hits.
    void setRowCount(int n) override;
    int fixedCols() const override { return 0; }
    int fixedRows() const override { return 0; }
    void setFixedCols(int) override {}
    void setFixedRows(int) override {}
    QString cell(int col, int row) const override;
    void setCell(int, int, const QString &) override {}

    // The record number of hit zeile; -1 outside the hits.
    qint64 satz(int zeile) const;
    // The hits of a run over the table at tabelle (the path on disk), with the fields of
    // the display texts (-1: none).
    void setzen(std::vector<quint32> saetze, int feld1, int feld2, const QString &tabelle);

private:
    std::vector<quint32> m_saetze;
    int m_zeilen = 1;
    int m_feld[2] = {-1, -1};
    QString m_tabelle;
};

// Shows the query window modally (hit count 0, record count re-read first) and returns
// the query result code; the window registers itself in dbase().abfrageFenster.
int DatenbankAbfrageZeigen();
// Shows the quick search window modally: 1 a tube was chosen, 0 not.
int KurzabfrageZeigen();

// 1 the query may run; -1 after a message naming the faulty criterion.
int dbase_kriterienpruefen();
// 0 the field of the current record matches; below 0 it orders before the value, above 0
// after it (logical fields the other way round). A value of 20 characters or more is cut
// to 19 with '*' last, in the caller's text. On a text field an empty value matches only
// an empty field; every other field orders after it.
int dbase_vergleich(int feld, QString &wert);
// Runs the query into the grid (row i = hit i; column 0 record number, 1 and 2 the sort
// texts), sorted; a TrefferListe takes the record numbers only, any other grid the texts.
// 0. -1 when a query is already running (nothing changed) or when
// the table of instance 1 was closed or replaced while the run let messages through (no
// hits, query result code -1).
int dbase_abfrage(StringGrid &grid);
// The record number of that hit row of the registered result grid; 0 without hits.
int dbase_trefferdatensatz(int zeile);
// 0 written; -1 the file cannot be created.
int dbase_abfragespeichern(const QString &pfad);
// 0 loaded; -1 loaded, but made for another table; -2 the file cannot be opened.
int dbase_abfrageladen(const QString &pfad);

// The comparison on any instance with the given case flag, shared with the link lookups.
int DbaseVergleichen(DbaseInstanz &instanz, int feld, QString &wert, int grossKlein);
// Whether an operator holds for a comparison result ('=', '!', '<', '>').
bool DbaseOperatorHaelt(QChar op, int vergleich);
