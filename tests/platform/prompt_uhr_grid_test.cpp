#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "platform/uhr.h"

#include <gtest/gtest.h>

TEST(Prompt, SkriptAntwortenUndProtokoll)
{
    Prompt::SkriptPrompter p;
    Prompt::Installiert inst(p);
    p.antworten << Prompt::Antwort::Ja;
    p.texte << QStringLiteral("EL84") << QString();
    EXPECT_EQ(Prompt::frage(QStringLiteral("Weiter?"), QStringLiteral("T")), Prompt::Antwort::Ja);
    // without a scripted answer: the default of the box
    EXPECT_EQ(Prompt::frage(QStringLiteral("Nochmal?"), QStringLiteral("T")), Prompt::Antwort::Nein);
    QString wert = QStringLiteral("alt");
    EXPECT_TRUE(Prompt::aktuell().eingabe(QStringLiteral("Suche"), QStringLiteral("Typ"), wert));
    EXPECT_EQ(wert, QStringLiteral("EL84"));
    EXPECT_FALSE(Prompt::aktuell().eingabe(QStringLiteral("Suche"), QStringLiteral("Typ"), wert));
    EXPECT_EQ(wert, QStringLiteral("EL84"));
    EXPECT_EQ(Prompt::aktuell().dateiOeffnen(QStringLiteral("Öffnen"), QString(), QString()), QString());
    EXPECT_EQ(p.meldungen(), (QStringList{QStringLiteral("Weiter?"), QStringLiteral("Nochmal?")}));
    EXPECT_EQ(p.protokoll.size(), 5);
}

TEST(Uhr, FaktorHaeltDieUhrStetig)
{
    const double a = Uhr::jetztMs();
    Uhr::setzeFaktor(1000.0);
    const double b = Uhr::jetztMs();
    EXPECT_GE(b, a);
    EXPECT_DOUBLE_EQ(Uhr::echteMs(1000.0), 1.0);
    Uhr::setzeFaktor(1.0);
    EXPECT_GE(Uhr::jetztMs(), b);
    Uhr::setzeFaktor(0.0); // nonsense falls back to real time
    EXPECT_EQ(Uhr::faktor(), 1.0);
}

TEST(StringGrid, ZellenAusserhalbSindLeer)
{
    MemoryGrid g(2, 3, 1, 1);
    g.setCell(1, 2, QStringLiteral("x"));
    g.setCell(5, 5, QStringLiteral("weg"));
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("x"));
    EXPECT_EQ(g.cell(5, 5), QString());
    g.setRowCount(2);
    EXPECT_EQ(g.cell(1, 2), QString());
    g.setRowCount(3);
    EXPECT_EQ(g.cell(1, 2), QString());
}

TEST(StringGrid, ZeilenTeilenTexteUndBleibenZellenweiseAenderbar)
{
    // Rows handed over with the very texts of the row above share them inside the grid;
    // every later change still touches one cell only.
    MemoryGrid g(3, 4, 0, 1);
    const QString name = QStringLiteral("EF80");
    const QString leer = QStringLiteral("x").left(0); // empty, not null
    const QString reihe[] = {name, leer, QString()};
    for (int r = 1; r < 4; ++r)
        g.setRowCells(r, 0, reihe, 3);
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(g.cell(0, r), name);
        EXPECT_TRUE(g.cell(1, r).isEmpty() && !g.cell(1, r).isNull()) << r;
        EXPECT_TRUE(g.cell(2, r).isNull()) << r;
    }
    g.setCell(0, 2, QStringLiteral("EL84"));
    EXPECT_EQ(g.cell(0, 1), name);
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("EL84"));
    EXPECT_EQ(g.cell(0, 3), name);

    // A copy keeps its cells when the original changes, and the other way round.
    MemoryGrid kopie = g;
    g.setCell(0, 1, QString());
    kopie.setCell(0, 3, QStringLiteral("6L6"));
    EXPECT_EQ(kopie.cell(0, 1), name);
    EXPECT_TRUE(g.cell(0, 1).isNull());
    EXPECT_EQ(g.cell(0, 3), name);

    // Cells dropped by shrinking come back empty; the others keep their texts.
    g.setColCount(1);
    g.setColCount(3);
    EXPECT_TRUE(g.cell(1, 3).isNull());
    EXPECT_EQ(g.cell(0, 3), name);
    g.setRowCount(3);
    g.setRowCount(4);
    EXPECT_TRUE(g.cell(0, 3).isNull());
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("EL84"));
    // Every text given up: the grid takes new ones as a fresh grid would.
    g.setRowCount(0);
    g.setRowCount(2);
    g.setRowCells(1, 0, reihe, 3);
    g.setRowCells(0, 1, reihe, 3); // past the last column: left out
    EXPECT_EQ(g.cell(0, 1), name);
    EXPECT_EQ(g.cell(1, 0), name);
    EXPECT_TRUE(g.cell(2, 0).isEmpty() && !g.cell(2, 0).isNull());
}

#include "common/tagdatei.h"
#include "platform/gridwidget.h"

#include <QBuffer>

TEST(GridWidget, FesteZellenUndSpeichernWieImSpeicherModell)
{
    GridWidget w(nullptr, 3, 3, 1, 1);
    w.setCell(0, 1, QStringLiteral("Ua"));
    w.setCell(1, 1, QStringLiteral("250"));
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("250"));
    EXPECT_FALSE(w.item(1, 0)->flags() & Qt::ItemIsEditable); // fixed column
    EXPECT_TRUE(w.item(1, 1)->flags() & Qt::ItemIsEditable);

    // The widget and the memory grid store the same bytes.
    MemoryGrid m(3, 3, 1, 1);
    m.setCell(0, 1, QStringLiteral("Ua"));
    m.setCell(1, 1, QStringLiteral("250"));
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    GridSpeichern(w, a, 1);
    GridSpeichern(m, b, 1);
    EXPECT_EQ(a.data(), b.data());

    GridWidget ziel(nullptr, 2, 2, 1, 1);
    QBuffer lesen(&a.buffer());
    lesen.open(QIODevice::ReadOnly);
    GridLaden(ziel, lesen);
    EXPECT_EQ(ziel.colCount(), 3);
    EXPECT_EQ(ziel.cell(1, 1), QStringLiteral("250"));
}
