#pragma once
// The fixture of the device-settings tests: a fresh program state in German number form,
// a temporary folder as program and local settings folder, test mode, the fast program
// clock and a scripted prompter; and a python3 struct reader of tagged value files, so
// that the byte layouts are checked by a reader of their own.
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

class GeraetFixtur : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};
    Prompt::SkriptPrompter prompter;
    std::unique_ptr<Prompt::Installiert> installiert;
    QString vorher = QDir::currentPath(); // the windows make the program folder current

    void SetUp() override
    {
        installiert = std::make_unique<Prompt::Installiert>(prompter);
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        StandardTexteSetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        bibliothek().programmordner = ordner.pfad();
        bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
        verbindungIntern().testmodus = true;
    }
    void TearDown() override
    {
        QDir::setCurrent(vorher);
        TesterZustandZuruecksetzen();
        installiert.reset();
    }
};

// The records of a tagged value file as python3's struct module reads them: one entry per
// record, "<tag> <value>" (doubles in Python's shortest form, texts as Windows-1252).
inline QStringList TagDateiPython(const QString &datei)
{
    static const char *const skript = R"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
p = 0
while p < len(b):
    t = chr(b[p]); (n,) = struct.unpack_from('<i', b, p + 1); p += 5
    d = b[p:p + n]; p += n
    if t == 'i': print('i', struct.unpack('<i', d)[0])
    elif t == 'd': print('d', repr(struct.unpack('<d', d)[0]))
    elif t == 'S': print('S', d.decode('cp1252'))
    else: print('?', t, n)
)";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(skript), datei});
    if (!p.waitForFinished(TestHilfen::kHaengtMs) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}
