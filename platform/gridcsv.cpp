#include "platform/gridcsv.h"

#include "platform/codepage.h"
#include "platform/stringgrid.h"

namespace GridCsv {

namespace {
QByteArray zelle(const QString &text, char trenner)
{
    QByteArray b = CodePage::nachAnsi(text);
    if (b.contains(trenner) || b.contains('"') || b.contains('\r') || b.contains('\n')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}
} // namespace

QByteArray schreiben(const QList<QStringList> &zeilen, char trenner)
{
    QByteArray aus;
    for (const QStringList &zeile : zeilen) {
        for (int i = 0; i < zeile.size(); ++i) {
            if (i > 0)
                aus += trenner;
            aus += zelle(zeile[i], trenner);
        }
        aus += "\r\n";
    }
    return aus;
}

QByteArray schreiben(const StringGrid &grid, char trenner)
{
    QList<QStringList> zeilen;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < grid.colCount(); ++c)
            z.append(grid.cell(c, r));
        zeilen.append(z);
    }
    return schreiben(zeilen, trenner);
}

QList<QStringList> lesen(const QByteArray &text, char trenner, int maxZeilen)
{
    QList<QStringList> zeilen;
    QStringList zeile;
    QByteArray feld;
    bool inAnfuehrung = false;
    bool zeileOffen = false;
    auto feldEnde = [&] {
        zeile.append(CodePage::vonAnsi(feld));
        feld.clear();
    };
    auto zeileEnde = [&] {
        feldEnde();
        zeilen.append(zeile);
        zeile.clear();
        zeileOffen = false;
    };
    for (qsizetype i = 0; i < text.size() && zeilen.size() < maxZeilen; ++i) {
        const char c = text[i];
        if (inAnfuehrung) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    feld += '"';
                    ++i;
                } else {
                    inAnfuehrung = false;
                }
            } else {
                feld += c;
            }
            continue;
        }
        if (c == '"' && feld.isEmpty()) {
            inAnfuehrung = true;
            zeileOffen = true;
        } else if (c == trenner) {
            feldEnde();
            zeileOffen = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            zeileEnde();
        } else {
            feld += c;
            zeileOffen = true;
        }
    }
    if ((zeileOffen || !feld.isEmpty() || !zeile.isEmpty()) && zeilen.size() < maxZeilen)
        zeileEnde();
    return zeilen;
}

void lesen(const QByteArray &text, char trenner, StringGrid &grid)
{
    const QList<QStringList> zeilen = lesen(text, trenner, grid.rowCount());
    for (int r = 0; r < zeilen.size() && r < grid.rowCount(); ++r)
        for (int c = 0; c < zeilen[r].size() && c < grid.colCount(); ++c)
            grid.setCell(c, r, zeilen[r][c]);
}

} // namespace GridCsv
