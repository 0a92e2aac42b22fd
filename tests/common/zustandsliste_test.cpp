// The one list of state resets the tests use (tests/support/zustaende.h) holds the reset of
// every program-wide state struct of the source tree: a struct of the project reached
// through an accessor "Typ &name();" (or a read-only "const Typ &name();") is reset by
// nameZuruecksetzen, and that reset is in the list; a struct with a second accessor (the
// core's write access) is reset through one of them. A state struct added without its reset in the list fails here.
#include "tests/support/testhilfen.h"
#include "tests/support/zustaende.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The headers of every program's sources.
QStringList quellKoepfe()
{
    QStringList texte;
    for (const char *ordner : {"platform", "common", "tester", "database", "setup"}) {
        QDirIterator it(TestHilfen::quellordner() + QLatin1Char('/') + QLatin1String(ordner), {QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                texte << QString::fromUtf8(f.readAll());
        }
    }
    return texte;
}

// The accessors of the states, by type: "name" of every "Typ &name();" or
// "const Typ &name();" at file level whose Typ is a struct defined in the tree, or a class
// defined in the tree whose reset "void nameZuruecksetzen();" is declared (a class state
// such as the measurement model).
QMap<QString, QStringList> zustandsZugriffeJeTyp(const QStringList &koepfe)
{
    static const QRegularExpression strukt(QStringLiteral(R"(^struct\s+(\w+)\s*\{)"), QRegularExpression::MultilineOption);
    static const QRegularExpression klasse(QStringLiteral(R"(^class\s+(\w+)\b[^;]*$)"), QRegularExpression::MultilineOption);
    static const QRegularExpression zugriff(QStringLiteral(R"(^(?:const\s+)?(\w+)\s*&\s*([a-z]\w*)\(\);)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression reset(QStringLiteral(R"(^void\s+([a-z]\w*Zuruecksetzen)\(\);)"),
                                          QRegularExpression::MultilineOption);
    QSet<QString> strukturen, klassen, resets;
    for (const QString &k : koepfe) {
        for (auto m = strukt.globalMatch(k); m.hasNext();)
            strukturen.insert(m.next().captured(1));
        for (auto m = klasse.globalMatch(k); m.hasNext();)
            klassen.insert(m.next().captured(1));
        for (auto m = reset.globalMatch(k); m.hasNext();)
            resets.insert(m.next().captured(1));
    }
    QMap<QString, QStringList> jeTyp;
    for (const QString &k : koepfe)
        for (auto m = zugriff.globalMatch(k); m.hasNext();) {
            const auto treffer = m.next();
            const QString typ = treffer.captured(1), name = treffer.captured(2);
            if (strukturen.contains(typ)
                || (klassen.contains(typ) && resets.contains(name + QStringLiteral("Zuruecksetzen"))))
                jeTyp[typ] << name;
        }
    for (QStringList &namen : jeTyp)
        namen.sort();
    return jeTyp;
}

TEST(ZustandsListe, JederZustandWirdZurueckgesetzt)
{
    const QMap<QString, QStringList> jeTyp = zustandsZugriffeJeTyp(quellKoepfe());
    QStringList zugriffe;
    for (const QStringList &namen : jeTyp)
        zugriffe << namen;
    // The scan finds the states of the common library, the tester core (its structs and the
    // measurement model, a class) and the database program (else it would prove nothing).
    for (const char *bekannt : {"bibliothek", "verbindung", "datenbank", "ampelSchwellen", "messmodell"})
        ASSERT_TRUE(zugriffe.contains(QLatin1String(bekannt))) << bekannt;

    QSet<QString> liste;
    for (const TestHilfen::ZustandsReset &r : TestHilfen::zustandsResets())
        liste.insert(QString::fromLatin1(r.name));
    QStringList fehlend;
    for (const QStringList &namen : jeTyp)
        if (std::none_of(namen.begin(), namen.end(),
                         [&](const QString &z) { return liste.contains(z + QStringLiteral("Zuruecksetzen")); }))
            fehlend << namen.first() + QStringLiteral("Zuruecksetzen");
    EXPECT_TRUE(fehlend.isEmpty()) << "not in tests/support/zustaende.h: " << fehlend.join(QStringLiteral(", ")).toStdString();
}

} // namespace
