/*
 * Shows a grid of text cells in a QTableWidget, either holding the cells itself or mirroring a
 * ModellGrid. While a model is attached, the size, text and colour setters only pass their call on
 * to it, and the model's signals lead back to the redraw methods. User edits take the other way,
 * through itemChanged into the model. m_zeichnet is set during redraws so that drawing isn't taken
 * for an edit.
 */
#include "platform/gridwidget.h"

#include "platform/modellgrid.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// The look of the rows from abZeile on: fixed cells greyed and not selectable, the others
// selectable and editable.
void zeilenGestalten(GridWidget &g, int abZeile)
{
    for (int r = std::max(0, abZeile); r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            const bool fix = c < g.fixedCols() || r < g.fixedRows();
            QTableWidgetItem *it = g.item(r, c);
            // A data cell without an item stays without one; Qt treats it as selectable and
            // editable anyway.
            if (!fix && !it)
                continue;
            if (!it) {
                it = new QTableWidgetItem;
                g.setItem(r, c, it);
            }
            it->setFlags(fix ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable));
            if (fix)
                it->setBackground(g.palette().button());
        }
}

} // namespace

GridWidget::GridWidget(QWidget *parent, int cols, int rows, int fixedCols, int fixedRows)
    : QTableWidget(rows, cols, parent), m_fixedCols(fixedCols), m_fixedRows(fixedRows)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    fixeZellenGestalten();
}

void GridWidget::setColCount(int n)
{
    if (m_modell) {
        m_modell->setColCount(n);
        return;
    }
    // New columns add cells to every row, so all rows are styled again, not just the new ones.
    setColumnCount(std::max(0, n));
    fixeZellenGestalten();
}

void GridWidget::setRowCount(int n)
{
    if (m_modell) {
        m_modell->setRowCount(n);
        return;
    }
    // Rows that stay keep their look: only new rows are given theirs, so a grid that grows
    // by a row at a time costs the same per row however long it is.
    const int vorher = QTableWidget::rowCount();
    // Qualified, since the plain name would call this method again. When the grid shrinks, vorher
    // lies past the last row and nothing is styled.
    QTableWidget::setRowCount(std::max(0, n));
    zeilenGestalten(*this, vorher);
}

void GridWidget::hoeheFuerAlleZeilen()
{
    // Room for the horizontal scroll bar is always included, shown or not. The height is a
    // snapshot: rows added later need another call.
    int hoehe = 2 * frameWidth() + horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < rowCount(); ++r)
        hoehe += rowHeight(r);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(hoehe);
}

void GridWidget::setFixedCols(int n)
{
    if (m_modell) {
        m_modell->setFixedCols(n);
        return;
    }
    m_fixedCols = n;
    fixeZellenGestalten();
}

void GridWidget::setFixedRows(int n)
{
    if (m_modell) {
        m_modell->setFixedRows(n);
        return;
    }
    m_fixedRows = n;
    fixeZellenGestalten();
}

// Takes the column first, while Qt's item() and setItem() take the row first. Null outside the
// grid, or for a missing item when anlegen is false.
QTableWidgetItem *GridWidget::itemAt(int col, int row, bool anlegen)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= QTableWidget::rowCount())
        return nullptr;
    QTableWidgetItem *it = item(row, col);
    if (!it && anlegen) {
        it = new QTableWidgetItem;
        const bool fix = col < m_fixedCols || row < m_fixedRows;
        if (fix) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
        }
        setItem(row, col, it);
    }
    return it;
}

QString GridWidget::cell(int col, int row) const
{
    if (m_modell)
        return m_modell->cell(col, row);
    const QTableWidgetItem *it = (col < 0 || row < 0) ? nullptr : item(row, col);
    return it ? it->text() : QString();
}

void GridWidget::setCell(int col, int row, const QString &text)
{
    if (m_modell) {
        m_modell->setCell(col, row, text);
        return;
    }
    zellenTextSetzen(col, row, text);
}

// Writes to the table's own items even with a model attached; setCell would send the text back to
// the model.
void GridWidget::zellenTextSetzen(int col, int row, const QString &text)
{
    if (QTableWidgetItem *it = itemAt(col, row, false)) {
        it->setText(text);
        return;
    }
    // A new data cell gets its text before it joins the table: one change, not two.
    const bool fix = col < m_fixedCols || row < m_fixedRows;
    if (!fix && col >= 0 && row >= 0 && col < columnCount() && row < QTableWidget::rowCount()) {
        setItem(row, col, new QTableWidgetItem(text));
        return;
    }
    // Reached for a fixed cell without an item, which itemAt creates greyed, or for a position
    // outside the grid, which is ignored.
    if (QTableWidgetItem *it = itemAt(col, row, true))
        it->setText(text);
}

void GridWidget::setCellColor(int col, int row, const QColor &farbe)
{
    if (m_modell) {
        m_modell->setCellColor(col, row, farbe);
        return;
    }
    if (QTableWidgetItem *it = itemAt(col, row, true))
        it->setBackground(farbe);
}

QColor GridWidget::cellColor(int col, int row) const
{
    const QTableWidgetItem *it = (col < 0 || row < 0) ? nullptr : item(row, col);
    // No brush means no colour was set: the result is then an invalid QColor.
    if (!it || it->background().style() == Qt::NoBrush)
        return QColor();
    return it->background().color();
}

void GridWidget::fixeZellenGestalten()
{
    zeilenGestalten(*this, 0);
}


void GridWidget::modellZeigen(ModellGrid *modell)
{
    // Also drops the old model's destroyed handler, which would otherwise clear m_modell after a
    // new model took its place.
    if (m_modell)
        disconnect(m_modell, nullptr, this, nullptr);
    m_modell = modell;
    // Without a model the cells last drawn stay, and the setters work on the table itself again.
    if (!modell)
        return;
    connect(modell, &ModellGrid::zelleGeaendert, this, &GridWidget::modellZelleZeigen);
    connect(modell, &ModellGrid::formGeaendert, this, &GridWidget::modellFormZeigen);
    connect(modell, &QObject::destroyed, this, [this] { m_modell = nullptr; });
    // An edit in a cell goes to the model (what the model draws back is no edit).
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (!m_zeichnet && m_modell)
            m_modell->setCell(it->column(), it->row(), it->text());
    });
    // Shape before cells: modellZelleZeigen ignores positions outside the table's current size.
    modellFormZeigen();
    for (int r = 0; r < modell->rowCount(); ++r)
        modellZelleZeigen(-1, r);
}

void GridWidget::modellFormZeigen()
{
    if (!m_modell)
        return;
    const QScopedValueRollback<bool> zeichnet(m_zeichnet, true);
    const int vorher = QTableWidget::rowCount();
    // Compared before the members are overwritten below. If only the row count grows, say from 5
    // to 8, just rows 5 to 7 are styled; a change in columns or fixed counts restyles from row 0.
    bool alleGestalten = m_fixedCols != m_modell->fixedCols() || m_fixedRows != m_modell->fixedRows();
    m_fixedCols = m_modell->fixedCols();
    m_fixedRows = m_modell->fixedRows();
    if (columnCount() != m_modell->colCount()) {
        setColumnCount(m_modell->colCount());
        alleGestalten = true;
    }
    QTableWidget::setRowCount(m_modell->rowCount());
    zeilenGestalten(*this, alleGestalten ? 0 : vorher);
}

void GridWidget::modellZelleZeigen(int col, int row)
{
    if (!m_modell)
        return;
    // A negative column stands for the whole row.
    if (col < 0) {
        for (int c = 0; c < columnCount(); ++c)
            modellZelleZeigen(c, row);
        return;
    }
    if (col >= columnCount() || row < 0 || row >= QTableWidget::rowCount())
        return;
    const QScopedValueRollback<bool> zeichnet(m_zeichnet, true);
    const QString text = m_modell->cell(col, row);
    const QColor farbe = m_modell->cellColor(col, row);
    QTableWidgetItem *it = item(row, col);
    if (!it && text.isNull() && !farbe.isValid())
        return;
    // A null and an empty QString compare equal, so isNull is checked separately to carry that
    // difference over. Unchanged text isn't set again.
    if (!it || it->text() != text || it->text().isNull() != text.isNull())
        zellenTextSetzen(col, row, text);
    // Fetched again because zellenTextSetzen may just have created the item. The range check above
    // keeps it from being null.
    it = itemAt(col, row, true);
    const bool fix = col < m_fixedCols || row < m_fixedRows;
    if (farbe.isValid())
        it->setBackground(farbe);
    else if (fix)
        it->setBackground(palette().button());
    else if (it->background().style() != Qt::NoBrush)
        it->setBackground(QBrush());
}
