#include "platform/gridcsv.h"

#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/stringgrid.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace GridCsv {

namespace {

QString zelleText(const QString &zelle, QChar trenner)
{
    if (!zelle.contains(trenner) && !zelle.contains(QLatin1Char('"')) && !zelle.contains(QLatin1Char('\n'))
        && !zelle.contains(QLatin1Char('\r')))
        return zelle;
    QString t = zelle;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

QByteArray text(const StringGrid &grid, QChar trenner)
{
    QString t;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            if (c > 0)
                t += trenner;
            t += zelleText(grid.cell(c, r), trenner);
        }
        t += QLatin1String("\r\n");
    }
    return CodePage::nachAnsi(t);
}

bool speichern(const QString &pfad, const StringGrid &grid, QChar trenner, QString *fehler)
{
    const QByteArray bytes = text(grid, trenner);
    return GanzeDatei::schreiben(
        pfad, [&](QIODevice &d) { return d.write(bytes) == bytes.size(); }, fehler);
}

QChar trennerErkennen(const QByteArray &daten)
{
    qsizetype ende = daten.indexOf('\n');
    const QByteArray kopf = ende < 0 ? daten : daten.left(ende);
    if (kopf.contains(';'))
        return QLatin1Char(';');
    if (kopf.contains(','))
        return QLatin1Char(',');
    return QLatin1Char(';');
}

QList<QStringList> zerlegen(const QByteArray &daten, QChar trenner)
{
    const QString t = CodePage::vonAnsi(daten);
    QList<QStringList> zeilen;
    QStringList zeile;
    const QChar *p = t.constData();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto zeilenende = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (i < n) {
        // One cell from i on.
        if (p[i] == QLatin1Char('"')) {
            QString zelle;
            ++i;
            for (;;) {
                const qsizetype q = t.indexOf(QLatin1Char('"'), i);
                if (q < 0) { // unterminated: the rest is the cell
                    zelle += QStringView(p + i, n - i);
                    i = n;
                    break;
                }
                zelle += QStringView(p + i, q - i);
                i = q + 1;
                if (i < n && p[i] == QLatin1Char('"')) {
                    zelle += QLatin1Char('"');
                    ++i;
                } else {
                    break;
                }
            }
            // Characters after the closing quote belong to the cell as they stand.
            const qsizetype a = i;
            while (i < n && p[i] != trenner && !zeilenende(p[i]))
                ++i;
            zelle += QStringView(p + a, i - a);
            zeile.append(zelle);
        } else {
            const qsizetype a = i;
            while (i < n && p[i] != trenner && !zeilenende(p[i]))
                ++i;
            zeile.append(QString(p + a, i - a));
        }
        if (i >= n) {
            zeilen.append(zeile);
            zeile.clear();
            break;
        }
        if (p[i] == trenner) {
            ++i;
            if (i >= n) { // a delimiter at the very end leaves one empty cell
                zeile.append(QString());
                zeilen.append(zeile);
                zeile.clear();
            }
            continue;
        }
        // Line end: CR LF, CR or LF.
        if (p[i] == QLatin1Char('\r') && i + 1 < n && p[i + 1] == QLatin1Char('\n'))
            ++i;
        ++i;
        zeilen.append(zeile);
        zeile.clear();
    }
    return zeilen;
}

void fuellen(const QByteArray &daten, StringGrid &grid)
{
    const QList<QStringList> zeilen = zerlegen(daten, trennerErkennen(daten));
    int breite = 1;
    for (const QStringList &z : zeilen)
        breite = std::max<int>(breite, z.size());
    grid.setColCount(std::max(grid.colCount(), breite));
    grid.setRowCount(std::max<int>(grid.fixedRows() + 1, zeilen.size()));
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, r < zeilen.size() && c < zeilen[r].size() ? zeilen[r][c] : QString());
}

bool laden(const QString &pfad, StringGrid &grid, QString *fehler, qint64 grenzeBytes)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    if (datei.size() > grenzeBytes) {
        if (fehler)
            *fehler = QStringLiteral("Datei zu groß");
        return false;
    }
    fuellen(datei.readAll(), grid);
    return true;
}

} // namespace GridCsv
