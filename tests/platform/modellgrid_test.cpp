// A grid widget over a model grid: it draws what the model holds and says has changed,
// and what is written or edited in it lands in the model; the stored bytes are those of
// the grid without a model.
#include "common/tagdatei.h"
#include "platform/gridwidget.h"
#include "platform/modellgrid.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(ModellGrid, AnsichtZeigtDasModellUndSchreibtHinein)
{
    ModellGrid modell(3, 3, 1, 1);
    modell.setCell(0, 1, QStringLiteral("Ua"));
    GridWidget w(nullptr, 5, 5, 0, 0);
    w.modellZeigen(&modell);
    // Form and cells of the model from the start.
    EXPECT_EQ(w.columnCount(), 3);
    EXPECT_EQ(w.QTableWidget::rowCount(), 3);
    EXPECT_EQ(w.fixedCols(), 1);
    ASSERT_NE(w.item(1, 0), nullptr);
    EXPECT_EQ(w.item(1, 0)->text(), QStringLiteral("Ua"));
    EXPECT_FALSE(w.item(1, 0)->flags() & Qt::ItemIsEditable);

    // A change in the model is drawn; a write into the widget goes to the model.
    modell.setCell(1, 1, QStringLiteral("250"));
    ASSERT_NE(w.item(1, 1), nullptr);
    EXPECT_EQ(w.item(1, 1)->text(), QStringLiteral("250"));
    w.setCell(2, 2, QStringLiteral("6.3"));
    EXPECT_EQ(modell.cell(2, 2), QStringLiteral("6.3"));
    EXPECT_EQ(w.item(2, 2)->text(), QStringLiteral("6.3"));
    // An edit in a cell (as the editor commits it) goes to the model.
    w.item(1, 1)->setText(QStringLiteral("300"));
    EXPECT_EQ(modell.cell(1, 1), QStringLiteral("300"));

    // Colours and form.
    w.setCellColor(1, 2, QColor(255, 0, 0));
    EXPECT_EQ(modell.cellColor(1, 2), QColor(255, 0, 0));
    EXPECT_EQ(w.cellColor(1, 2), QColor(255, 0, 0));
    modell.setCellColor(1, 2, QColor());
    EXPECT_FALSE(w.cellColor(1, 2).isValid());
    w.setRowCount(6);
    EXPECT_EQ(modell.rowCount(), 6);
    EXPECT_EQ(w.QTableWidget::rowCount(), 6);
    modell.setColCount(2);
    EXPECT_EQ(w.columnCount(), 2);
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("300"));
    const QString zeile[] = {QStringLiteral("a"), QStringLiteral("b")};
    modell.setRowCells(4, 0, zeile, 2);
    ASSERT_NE(w.item(4, 1), nullptr);
    EXPECT_EQ(w.item(4, 1)->text(), QStringLiteral("b"));

    // Stored, the widget over the model and the model give the same bytes.
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    GridSpeichern(w, a, 1);
    GridSpeichern(modell, b, 1);
    EXPECT_EQ(a.data(), b.data());
}

TEST(ModellGrid, ZweiAnsichtenBleibenGleich)
{
    ModellGrid modell(2, 3, 0, 1);
    GridWidget eins, zwei;
    eins.modellZeigen(&modell);
    zwei.modellZeigen(&modell);
    eins.setCell(1, 2, QStringLiteral("x"));
    EXPECT_EQ(zwei.item(2, 1)->text(), QStringLiteral("x"));
    zwei.item(2, 1)->setText(QStringLiteral("y"));
    EXPECT_EQ(eins.item(2, 1)->text(), QStringLiteral("y"));
    EXPECT_EQ(modell.cell(1, 2), QStringLiteral("y"));
}
