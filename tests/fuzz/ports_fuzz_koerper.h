#pragma once
// One fuzz input: the port table's overrides, the bytes up to the first NUL as the file
// "ports.map" of the program folder, the rest as the environment setting VALDRIX_PORTS.
// Every entry taken has a number above 0 and a path; written back as "COMn=path" lines
// it reads the same; the number of a path and the path of a number agree with the table.
// ordner is a folder of the run's own for the file. Shared by the libFuzzer target and the
// bounded run of the tests.
#include "platform/seriellport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>

inline void PortsFuzzEingabe(const char *daten, size_t groesse, const QString &ordner)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray datei = nul < 0 ? bytes : bytes.left(nul);
    const QByteArray umgebung = nul < 0 ? QByteArray() : bytes.mid(nul + 1);
    for (const QByteArray &text : {datei, umgebung}) {
        const QMap<int, QString> e = PortTabelle::eintraegeLesen(QString::fromLocal8Bit(text));
        QString zurueck;
        for (auto it = e.cbegin(); it != e.cend(); ++it) {
            if (it.key() <= 0 || it.value().isEmpty())
                std::abort();
            zurueck += QStringLiteral("COM%1=%2\n").arg(it.key()).arg(it.value());
        }
        if (PortTabelle::eintraegeLesen(zurueck) != e)
            std::abort();
    }
    {
        QFile f(QDir(ordner).filePath(QStringLiteral("ports.map")));
        if (!f.open(QIODevice::WriteOnly) || f.write(datei) != datei.size())
            return;
    }
    // The environment cannot hold a NUL; the bytes after the first one are the setting.
    qputenv("VALDRIX_PORTS", umgebung.left(umgebung.indexOf('\0') < 0 ? umgebung.size() : umgebung.indexOf('\0')));
    const QMap<int, QString> tabelle = PortTabelle::ueberschreibungen(ordner);
    for (auto it = tabelle.cbegin(); it != tabelle.cend(); ++it) {
        if (PortTabelle::geraet(it.key(), ordner) != it.value())
            std::abort();
        const int n = PortTabelle::nummer(it.value(), ordner);
        if (n <= 0 || tabelle.value(n) != it.value())
            std::abort();
    }
    for (int n : {0, 1, 7, 101, 151, 255})
        PortTabelle::geraet(n, ordner);
    qunsetenv("VALDRIX_PORTS");
}
