#pragma once
// The python computations of the curve tests (kennlinien.py): their output as numbers,
// or nothing when python3 with numpy is missing.
#include "tester/main/TfrmHaupt.h"
#include "tests/support/testhilfen.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

// The numbers a python script prints, line by line; nothing when python3 with numpy is
// missing or the script fails. The script path is relative to the source folder.
inline std::vector<std::vector<double>> PythonZeilen(const QString &skript, const QStringList &argumente)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty() || QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import numpy")}) != 0)
        return {};
    QProcess p;
    p.start(python, QStringList{TestHilfen::quellordner() + QLatin1Char('/') + skript} + argumente);
    if (!p.waitForFinished(TestHilfen::kHaengtMs) || p.exitCode() != 0)
        return {};
    std::vector<std::vector<double>> zeilen;
    for (const QByteArray &zeile : p.readAllStandardOutput().split('\n')) {
        if (zeile.trimmed().isEmpty())
            continue;
        std::vector<double> werte;
        for (const QByteArray &w : zeile.trimmed().split(' '))
            werte.push_back(w.toDouble());
        zeilen.push_back(werte);
    }
    return zeilen;
}

inline std::vector<std::vector<double>> KurvenPython(const QString &art, const QList<double> &zahlen)
{
    QStringList argumente = {art};
    for (double z : zahlen)
        argumente << QString::number(z, 'g', 17);
    return PythonZeilen(QStringLiteral("tests/tester/curves/kennlinien.py"), argumente);
}

// A line series of the main window's curve charts by name.
inline QLineSeries *KurvenSerieVon(TfrmHaupt *h, const QString &name)
{
    for (QChartView *v : h->kennlinienCharts())
        for (QAbstractSeries *s : v->chart()->series())
            if (s->objectName() == name)
                return qobject_cast<QLineSeries *>(s);
    return nullptr;
}
