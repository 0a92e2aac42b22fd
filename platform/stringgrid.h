#pragma once
// The string grid the programs' tables and files work on: cells addressed as
// (column, row) with the fixed (header) rows and columns counted in, as the stored
// grid files and the program code expect. MemoryGrid holds the cells in memory; the
// grid widgets of the windows implement the same interface over a QTableWidget.
#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

#include <vector>

class StringGrid {
public:
    virtual ~StringGrid() = default;

    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual void setColCount(int n) = 0;
    virtual void setRowCount(int n) = 0;
    virtual int fixedCols() const = 0;
    virtual int fixedRows() const = 0;
    virtual void setFixedCols(int n) = 0;
    virtual void setFixedRows(int n) = 0;
    // Cells outside the grid read as empty and ignore writes.
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    // Cells col .. col + n - 1 of the row from texte, as setCell for each (loaders fill
    // whole rows through it).
    virtual void setRowCells(int row, int col, const QString *texte, int n)
    {
        for (int i = 0; i < n; ++i)
            setCell(col + i, row, texte[i]);
    }

    // What the grid print reads of the grid's look, in screen pixels; the defaults are
    // those of a fresh grid widget. An invalid cell colour means the cell has no colour
    // of its own.
    virtual int colWidth(int col) const { return 64; }
    virtual int rowHeight(int row) const { return 24; }
    virtual QColor cellColor(int col, int row) const { return QColor(); }
    virtual QColor fixedColor() const { return QColor(0xF0, 0xF0, 0xF0); }
    virtual QFont gridFont() const { return QFont(QStringLiteral("Arial"), 8); }
};

class MemoryGrid : public StringGrid {
public:
    explicit MemoryGrid(int cols = 5, int rows = 5, int fixedCols = 1, int fixedRows = 1);

    int colCount() const override { return m_cols; }
    int rowCount() const override { return m_rows; }
    void setColCount(int n) override;
    void setRowCount(int n) override;
    int fixedCols() const override { return m_fixedCols; }
    int fixedRows() const override { return m_fixedRows; }
    void setFixedCols(int n) override { m_fixedCols = n; }
    void setFixedRows(int n) override { m_fixedRows = n; }
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    void setRowCells(int row, int col, const QString *texte, int n) override;

private:
    // A cell holds the number of its text. Lists loaded from files repeat most of their
    // texts (names, values, dates, empty columns) row after row: a cell given the very text
    // of the cell above (shared, not only equal) takes that cell's number, so such a grid
    // holds four bytes a cell and each text once, and a load, a copy or the end of a grid
    // does not touch a reference count per cell.
    struct Text {
        QString text;
        qsizetype zellen = 0; // cells that hold it; 0: free for the next new text
    };
    quint32 neuerText(const QString &text);
    void freigeben(quint32 nummer);
    // Sets the cell holding nummer to text; oben is the number of the cell above or 0.
    void setzen(quint32 &nummer, const QString &text, quint32 oben);
    // After cells were dropped: a grid whose texts are all free starts its list anew.
    void aufraeumen();

    int m_cols;
    int m_rows;
    int m_fixedCols;
    int m_fixedRows;
    std::vector<quint32> m_cells; // row by row: [row * m_cols + col], a number into m_texte
    std::vector<Text> m_texte;    // [0] is the null text every empty cell holds, never freed
    std::vector<quint32> m_frei;  // numbers of free texts
};

#include <functional>
#include <initializer_list>

// The whole grid as text for the clipboard: cells separated by tabs, rows ended by CR LF.
QString GridAlsText(const StringGrid &grid);

// How GridSortieren compares the texts of the sort column.
enum class GridSortArt {
    Alphabetisch, // case-insensitive, ties broken case-sensitively
    Zahl,         // as numbers, read by the caller's number reader
    Datum,        // dd.mm.yyyy as dates
    Automatisch,  // numbers when every filled cell reads as one, else dates when every filled
                  // cell is a date, else alphabetic
};

// The sort keys of one column, kept compactly, for lists too long to copy their rows (a
// query's hits): what GridSortieren compares of a text, taken once as the text is added.
// Keys are added in the order of their ids (0, 1, 2, ...).
class GridSortSchluessel {
public:
    // zahl as GridSortieren's (needed for Zahl and Automatisch only).
    explicit GridSortSchluessel(GridSortArt art, std::function<double(const QString &)> zahl = {});
    // The key of the next id from the column's text.
    void anhaengen(const QString &text);
    qsizetype anzahl() const { return qsizetype(m_leer.size()); }
    // An automatic sort decides its kind from every text added: call once they all are.
    void festlegen();
    // The order of ids a and b by GridSortieren's rules: below 0 a goes first, 0 equal.
    int vergleichen(int a, int b) const;

private:
    GridSortArt m_art;
    std::function<double(const QString &)> m_zahl;
    bool m_alleZahlen = true, m_alleDaten = true; // an automatic sort's look at its texts
    std::vector<bool> m_leer;        // empty or blank: last in every sort
    std::vector<double> m_zahlen;    // Zahl
    std::vector<char16_t> m_zeichen; // Datum: yyyymmdd, eight an id; otherwise the texts in a row
    std::vector<quint32> m_ende;     // where an id's text ends in m_zeichen (not for Datum, Zahl)
};

// Sorts reihenfolge (ids of the keys) stably by the first column's keys, ties by the next.
void GridSortReihenfolge(std::vector<int> &reihenfolge, std::initializer_list<const GridSortSchluessel *> spalten);

// Sorts rows von..bis (inclusive) of the grid ascending by the texts of column spalte,
// keeping the order of equal rows; cells that are empty or blank go last in every kind
// of sort. Every column of a row moves with it. zahl reads a number text (the program's
// number reader, which knows the decimal and thousands separators); it is needed for
// Zahl and Automatisch only.
void GridSortieren(StringGrid &grid, int spalte, GridSortArt art, int von, int bis,
                   const std::function<double(const QString &)> &zahl = {});
// The order GridSortieren gives: reihenfolge (row ids in their current order) sorted
// stably by text(id) with the same rules, for lists that sort before they fill a grid.
void GridSortReihenfolge(std::vector<int> &reihenfolge, const std::function<QString(int)> &text, GridSortArt art,
                         const std::function<double(const QString &)> &zahl = {});
