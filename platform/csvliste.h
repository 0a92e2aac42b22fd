#pragma once
// A list kept as a CSV file that grows row by row (the list of measured tubes): the rows
// are held as the very bytes the file holds (Windows-1252, cells as GridCsvZeile writes
// them, every row ended by CR LF), so a list of 100,000 rows costs about its file in
// memory, loading a file the program wrote copies nothing, and a new row goes to the file
// as the one line it adds. A cell is decoded only when it is read (a view reads the rows
// it shows).
//
// Rows always have the list's column count: a file's short rows are filled with empty
// cells, cells past the count are left out.
#include "platform/stringgrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

class CsvListe : public StringGrid {
public:
    explicit CsvListe(int cols = 1, int rows = 2, int fixedCols = 0, int fixedRows = 1);

    int colCount() const override { return m_cols; }
    int rowCount() const override { return static_cast<int>(m_anfang.size()); }
    void setColCount(int n) override;
    void setRowCount(int n) override;
    int fixedCols() const override { return m_fixedCols; }
    int fixedRows() const override { return m_fixedRows; }
    void setFixedCols(int n) override { m_fixedCols = n; }
    void setFixedRows(int n) override { m_fixedRows = n; }
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    void setRowCells(int row, int col, const QString *texte, int n) override;

    // Every cell of a row.
    QStringList zeile(int row) const;

    // The bytes of the whole list as its file holds them (';' between cells).
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.constData(), m_laenge); }
    // The bytes of rows von.. to the end (line ends included).
    QByteArrayView bytesAb(int von) const;

    struct Lesen {
        // The bytes end inside a row (no line end after the last row) or inside a quoted
        // cell: the file was cut or damaged. The rows read stay in the list.
        bool beschaedigt = false;
        QString grund;
    };
    // The list from a file's bytes, in the delimiter of its header line (GridCsv's rule):
    // cols columns a row, at least fixedRows + 1 rows. Bytes in the written form are taken
    // as they are (shared, not copied); other rows are written anew.
    static CsvListe ausBytes(const QByteArray &daten, int cols, int fixedCols, int fixedRows, Lesen *lesen = nullptr);

private:
    qsizetype zeilenAnfang(int row) const { return m_anfang[size_t(row)]; }
    qsizetype zeilenEnde(int row) const
    {
        return size_t(row) + 1 < m_anfang.size() ? m_anfang[size_t(row) + 1] : m_laenge;
    }
    // The raw (Windows-1252) cells of a row, exactly m_cols of them.
    std::vector<QByteArray> rohZellen(int row) const;
    // Replaces the bytes of a row by the written form of zellen.
    void zeileErsetzen(int row, const std::vector<QByteArray> &zellen);
    void anhaengen(QByteArrayView b);
    QByteArray leereZeile() const;

    int m_cols;
    int m_fixedCols;
    int m_fixedRows;
    QByteArray m_bytes; // [0, m_laenge) in use; more may be reserved for appends
    qsizetype m_laenge = 0;
    std::vector<qsizetype> m_anfang; // where each row begins in m_bytes
};
