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
