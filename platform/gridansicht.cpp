/*
 * Shows the cells of a StringGrid in a table view through a model that owns the grid and reads it
 * on demand. The view class offers the StringGrid interface itself: its setters change the grid
 * and have the model signal the change, so that the view repaints or adjusts its size. zellen
 * hands out the grid directly, and changes made there send no signal. Cell access takes the column
 * first, while setRowCells, setCurrentCell and the model's indexes take the row first.
 */
#include "platform/gridansicht.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>

#include <memory>
#include <utility>

// The cells as the view reads them. Header texts (which the language loader sets) are
// kept beside the cells; Qt's headers are hidden, as on every grid of the windows.
class GridAnsicht::Modell : public QAbstractTableModel {
public:
    // The view is the parent and deletes the model. daten must not be null, since the methods use
    // it unchecked.
    Modell(GridAnsicht *ansicht, std::unique_ptr<StringGrid> daten)
        : QAbstractTableModel(ansicht), m_ansicht(ansicht), m_daten(std::move(daten))
    {
    }

    StringGrid &daten() { return *m_daten; }
    const StringGrid &daten() const { return *m_daten; }

    // One fixed direction is enough: with one fixed column and one fixed row, column 0 of row 5 is
    // fixed and column 1 of row 1 is the first data cell.
    bool fix(int col, int row) const { return col < m_daten->fixedCols() || row < m_daten->fixedRows(); }

    int rowCount(const QModelIndex &eltern = {}) const override { return eltern.isValid() ? 0 : m_daten->rowCount(); }
    int columnCount(const QModelIndex &eltern = {}) const override { return eltern.isValid() ? 0 : m_daten->colCount(); }

    QVariant data(const QModelIndex &i, int rolle) const override
    {
        if (!i.isValid())
            return {};
        switch (rolle) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            QString text = m_daten->cell(i.column(), i.row());
            // A null text counts as no value; an empty one that is not null is passed on as a
            // string.
            if (text.isNull())
                return {};
            return text;
        }
        case Qt::BackgroundRole:
            if (fix(i.column(), i.row()))
                return m_ansicht->palette().button();
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &i, const QVariant &wert, int rolle) override
    {
        // Refuses edits of fixed cells coming through the model; GridAnsicht::setCell writes to
        // the grid directly and can fill them.
        if (!i.isValid() || rolle != Qt::EditRole || fix(i.column(), i.row()))
            return false;
        m_daten->setCell(i.column(), i.row(), wert.toString());
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        if (fix(i.column(), i.row()))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QVariant headerData(int n, Qt::Orientation o, int rolle) const override
    {
        if (rolle != Qt::DisplayRole && rolle != Qt::EditRole)
            return QAbstractTableModel::headerData(n, o, rolle);
        const QStringList &koepfe = o == Qt::Horizontal ? m_spaltenKoepfe : m_zeilenKoepfe;
        // Null entries are the gaps setHeaderData pads with; they show Qt's default, while a text
        // set to empty stays empty.
        if (n >= 0 && n < koepfe.size() && !koepfe[n].isNull())
            return koepfe[n];
        return QAbstractTableModel::headerData(n, o, rolle);
    }

    bool setHeaderData(int n, Qt::Orientation o, const QVariant &wert, int rolle) override
    {
        if (n < 0 || (rolle != Qt::DisplayRole && rolle != Qt::EditRole))
            return false;
        QStringList &koepfe = o == Qt::Horizontal ? m_spaltenKoepfe : m_zeilenKoepfe;
        // Setting section 3 of an empty list appends four null entries and fills the last. There
        // is no upper limit, so a text may be set before its column or row exists.
        while (koepfe.size() <= n)
            koepfe.append(QString());
        koepfe[n] = wert.toString();
        emit headerDataChanged(o, n, n);
        return true;
    }

    // Qt wants the first and last row concerned, announced before the grid changes: growing from 5
    // to 8 rows inserts 5 to 7, shrinking back removes 5 to 7. n must not be negative; setRowCount
    // sees to that.
    void zeilenSetzen(int n)
    {
        const int vorher = m_daten->rowCount();
        if (n > vorher) {
            beginInsertRows({}, vorher, n - 1);
            m_daten->setRowCount(n);
            endInsertRows();
        } else if (n < vorher) {
            beginRemoveRows({}, n, vorher - 1);
            m_daten->setRowCount(n);
            endRemoveRows();
        }
    }

    // Works as zeilenSetzen does. Header texts of removed columns stay in m_spaltenKoepfe and
    // return when the grid grows again.
    void spaltenSetzen(int n)
    {
        const int vorher = m_daten->colCount();
        if (n > vorher) {
            beginInsertColumns({}, vorher, n - 1);
            m_daten->setColCount(n);
            endInsertColumns();
        } else if (n < vorher) {
            beginRemoveColumns({}, n, vorher - 1);
            m_daten->setColCount(n);
            endRemoveColumns();
        }
    }

    // The look and flags of every cell may change with the fixed rows or columns.
    void fixGeaendert()
    {
        // An empty grid has no corner cells to name in the signal.
        if (m_daten->rowCount() > 0 && m_daten->colCount() > 0)
            emit dataChanged(index(0, 0), index(m_daten->rowCount() - 1, m_daten->colCount() - 1));
    }

    void uebernehmen(std::unique_ptr<StringGrid> neu)
    {
        // The reset makes the view drop its old indexes before the size changes. The old grid is
        // destroyed in between, so references from zellen() end here; the header texts stay.
        beginResetModel();
        m_daten = std::move(neu);
        endResetModel();
    }

private:
    GridAnsicht *m_ansicht;
    std::unique_ptr<StringGrid> m_daten;
    // Indexed by section and independent of the grid's size: the lists may be shorter or longer
    // than it.
    QStringList m_spaltenKoepfe;
    QStringList m_zeilenKoepfe;
};

GridAnsicht::GridAnsicht(QWidget *parent, int cols, int rows, int fixedCols, int fixedRows)
    : QTableView(parent), m_modell(new Modell(this, std::make_unique<MemoryGrid>(std::max(0, cols), std::max(0, rows), fixedCols, fixedRows)))
{
    setModel(m_modell);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit cellDoubleClicked(i.row(), i.column()); });
}

int GridAnsicht::colCount() const
{
    return m_modell->daten().colCount();
}

int GridAnsicht::rowCount() const
{
    return m_modell->daten().rowCount();
}

void GridAnsicht::setColCount(int n)
{
    m_modell->spaltenSetzen(std::max(0, n));
}

void GridAnsicht::setRowCount(int n)
{
    m_modell->zeilenSetzen(std::max(0, n));
}

int GridAnsicht::fixedCols() const
{
    return m_modell->daten().fixedCols();
}

int GridAnsicht::fixedRows() const
{
    return m_modell->daten().fixedRows();
}

void GridAnsicht::setFixedCols(int n)
{
    // The size stays the same, so a dataChanged after the new count is set is enough, without a
    // reset.
    m_modell->daten().setFixedCols(n);
    m_modell->fixGeaendert();
}

void GridAnsicht::setFixedRows(int n)
{
    m_modell->daten().setFixedRows(n);
    m_modell->fixGeaendert();
}

QString GridAnsicht::cell(int col, int row) const
{
    return m_modell->daten().cell(col, row);
}

void GridAnsicht::setCell(int col, int row, const QString &text)
{
    StringGrid &d = m_modell->daten();
    // Positions outside the grid are ignored, so the index made below is valid.
    if (col < 0 || row < 0 || col >= d.colCount() || row >= d.rowCount())
        return;
    d.setCell(col, row, text);
    const QModelIndex i = m_modell->index(row, col);
    emit m_modell->dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void GridAnsicht::setRowCells(int row, int col, const QString *texte, int n)
{
    StringGrid &d = m_modell->daten();
    if (row < 0 || row >= d.rowCount() || n <= 0)
        return;
    d.setRowCells(row, col, texte, n);
    // The signal covers only columns inside the grid, once for the whole run: with 5 columns, col
    // 3 and n 4 it names 3 to 4; with col -2 and n 2 the range is empty and no signal goes out.
    const int von = std::max(0, col);
    const int bis = std::min(d.colCount() - 1, col + n - 1);
    if (von <= bis)
        emit m_modell->dataChanged(m_modell->index(row, von), m_modell->index(row, bis), {Qt::DisplayRole, Qt::EditRole});
}

void GridAnsicht::uebernehmen(MemoryGrid &&daten)
{
    m_modell->uebernehmen(std::make_unique<MemoryGrid>(std::move(daten)));
}

// Takes ownership; daten must not be null.
void GridAnsicht::uebernehmen(std::unique_ptr<StringGrid> daten)
{
    m_modell->uebernehmen(std::move(daten));
}

StringGrid &GridAnsicht::zellen()
{
    // The reference holds until the next uebernehmen. Size changes belong in setRowCount and
    // setColCount, because the view would not learn of them here.
    return m_modell->daten();
}

const StringGrid &GridAnsicht::zellen() const
{
    return m_modell->daten();
}

int GridAnsicht::currentRow() const
{
    return currentIndex().row();
}

int GridAnsicht::currentColumn() const
{
    return currentIndex().column();
}

void GridAnsicht::setCurrentCell(int row, int col)
{
    // A position outside the grid gives an invalid index, which leaves no current cell.
    setCurrentIndex(m_modell->index(row, col));
}
