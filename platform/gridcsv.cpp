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
    QString zelle;
    bool inQuote = false;
    bool zeileBegonnen = false;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = t.at(i);
        if (inQuote) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && t.at(i + 1) == QLatin1Char('"')) {
                    zelle += ch;
                    ++i;
                } else {
                    inQuote = false;
                }
            } else {
                zelle += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"') && zelle.isEmpty()) {
            inQuote = true;
            zeileBegonnen = true;
        } else if (ch == trenner) {
            zeile.append(zelle);
            zelle.clear();
            zeileBegonnen = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && t.at(i + 1) == QLatin1Char('\n'))
                ++i;
            zeile.append(zelle);
            zelle.clear();
            zeilen.append(zeile);
            zeile.clear();
            zeileBegonnen = false;
        } else {
            zelle += ch;
            zeileBegonnen = true;
        }
    }
    if (zeileBegonnen || !zelle.isEmpty()) {
        zeile.append(zelle);
        zeilen.append(zeile);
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
