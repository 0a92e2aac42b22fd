// The database program links what it shares with the tester program (subsystem 7's
// windows, the label windows, the thresholds window) and nothing of the tester program's
// own libraries: the built program defines no function of the link and no window class of
// the tester program's folders (the folders come from the build, the classes from their
// headers).
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The functions of the link that stand for the whole tester core.
const QStringList kLinkFunktionen = {QStringLiteral("MidiSenden"), QStringLiteral("MesswertUmrechnen")};

// The window classes (Tfrm...) declared in the headers of the tester program's folders.
QStringList testerFensterklassen()
{
    static const QRegularExpression klasse(QStringLiteral(R"(^\s*class\s+(Tfrm\w+)\s*[:{])"),
                                           QRegularExpression::MultilineOption);
    QStringList klassen;
    const QStringList ordner = QStringLiteral(VALDRIX_TESTERPROGRAMM_ORDNER).split(QLatin1Char('|'));
    for (const QString &o : ordner) {
        QDirIterator it(TestHilfen::quellordner() + QLatin1Char('/') + o, {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = klasse.globalMatch(text); m.hasNext();)
                klassen << m.next().captured(1);
        }
    }
    klassen.removeDuplicates();
    return klassen;
}

// The defined symbols of a program, demangled (nm); empty when nm failed.
QStringList definierteSymbole(const QString &programm)
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        return {};
    QProcess p;
    p.start(nm, {QStringLiteral("-C"), QStringLiteral("--defined-only"), programm});
    if (!p.waitForFinished(TestHilfen::kHaengtMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The symbols that name one of the classes (methods, vtables, type information, templates
// over them) or are one of the functions.
QStringList symboleVon(const QStringList &symbole, const QStringList &klassen, const QStringList &funktionen)
{
    const QRegularExpression name(QStringLiteral(R"((^|\W)(%1)(\W|$))").arg(klassen.join(QLatin1Char('|'))));
    const QRegularExpression funktion(QStringLiteral(R"(^(%1)\()").arg(funktionen.join(QLatin1Char('|'))));
    QStringList treffer;
    for (const QString &zeile : symbole) {
        // "<address> <kind> <name>"
        const QString symbol = zeile.section(QLatin1Char(' '), 2);
        if ((!klassen.isEmpty() && name.match(symbol).hasMatch())
            || (!funktionen.isEmpty() && funktion.match(symbol).hasMatch()))
            treffer << symbol;
    }
    return treffer;
}

TEST(DatenbankProgrammTeile, KeinSymbolDesTesterprogramms)
{
    const QStringList klassen = testerFensterklassen();
    // The scan found the tester program's windows (else the check would hold for nothing).
    ASSERT_TRUE(klassen.contains(QStringLiteral("TfrmHaupt")));
    ASSERT_TRUE(klassen.contains(QStringLiteral("TfrmKennlinienAuswerten")));
    // The windows the database program shares are not among them.
    EXPECT_FALSE(klassen.contains(QStringLiteral("TfrmOptionen_AuswertenRoehre")));
    EXPECT_FALSE(klassen.contains(QStringLiteral("TfrmValdrixDBValdrixMaske")));

    const QStringList symbole = definierteSymbole(TestHilfen::programmordner() + QStringLiteral("/ValdrixDatenbank"));
    ASSERT_FALSE(symbole.isEmpty()) << "nm read no symbols of the built ValdrixDatenbank";
    // The program does define the windows it shares (the symbols are readable at all).
    EXPECT_FALSE(symboleVon(symbole, {QStringLiteral("TfrmDBHaupt"), QStringLiteral("TfrmOptionen_AuswertenRoehre")}, {})
                     .isEmpty());

    const QStringList fremd = symboleVon(symbole, klassen, kLinkFunktionen);
    EXPECT_TRUE(fremd.isEmpty()) << fremd.size() << " symbols of the tester program, among them:\n"
                                 << fremd.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

} // namespace
