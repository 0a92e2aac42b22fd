#pragma once
// One fuzz input for the stock files: the bytes as a list definition (".dbm"), as the type
// list "Roehrenart.csv" and as a remarks file (RTF). A definition read must be written and
// read back to the same values; an RTF text read and written must read back to the same
// text. Shared by the libFuzzer target and the bounded run of the tests.
#include "platform/rtf.h"
#include "platform/stringgrid.h"
#include "tester/database/listendefinition.h"
#include "tester/database/tubestock.h"

#include <QBuffer>
#include <QTextDocument>
#include <cstdlib>

inline void BestandFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    {
        QBuffer d(&bytes);
        d.open(QIODevice::ReadOnly);
        ListenDefinition l;
        if (ListenDefinitionLesen(d, l)) {
            for (int t = 0; t < 10; ++t)
                if (l.spaltenAnzahl[t] < 1 || l.spaltenAnzahl[t] > kDbmSpaltenGrenze || l.spalten[t].size() != kDbmSpaltenGrenze - 1)
                    std::abort();
            QByteArray geschrieben;
            QBuffer w(&geschrieben);
            w.open(QIODevice::WriteOnly);
            ListenDefinitionSchreiben(w, l);
            w.close();
            QBuffer r(&geschrieben);
            r.open(QIODevice::ReadOnly);
            ListenDefinition m;
            if (!ListenDefinitionLesen(r, m) || m.tabellenname != l.tabellenname || m.spaltenAnzahl[9] != l.spaltenAnzahl[9]
                || m.spalten[9].last().kopf != l.spalten[9].last().kopf)
                std::abort();
        }
    }
    {
        MemoryGrid g(3, 1, 0, 0);
        QBuffer d(&bytes);
        d.open(QIODevice::ReadOnly);
        GridCsvOptionen o = RoehrenartCsvOptionen();
        o.zeilenlaenge = 4096;
        GridCsvLesen(g, d, o);
        if (g.colCount() > 3)
            std::abort();
        RoehrenartBuchstabe(g, QStringLiteral("Pentode G2"));
    }
    {
        QTextDocument doc;
        if (Rtf::lesen(bytes, doc)) {
            const QString text = doc.toPlainText();
            QTextDocument zurueck;
            if (!Rtf::lesen(Rtf::schreiben(doc), zurueck) || zurueck.toPlainText() != text)
                std::abort();
        }
    }
}
