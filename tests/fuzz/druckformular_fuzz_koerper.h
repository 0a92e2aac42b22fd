#pragma once
// One fuzz input: the bytes as a print form file (".pfo"). A form the reader takes is
// written and read back, which must give the same bytes again; a refused one leaves the
// form untouched. Shared by the libFuzzer target and the bounded run of the tests.
#include "tester/printing/druckformular.h"

#include <QBuffer>
#include <cstdlib>

inline void DruckformularFuzzEingabe(const char *daten, size_t groesse)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    Druckformular f;
    f.objekte.setCell(0, 1, QStringLiteral("vorher"));
    if (!DruckformularLesen(bytes, f)) {
        if (f.zelle(0, 1) != QStringLiteral("vorher") || f.objekte.rowCount() != Formular::kZeilen)
            std::abort();
        return;
    }
    QBuffer a;
    a.open(QIODevice::WriteOnly);
    DruckformularSchreiben(f, a);
    Druckformular g;
    if (!DruckformularLesen(a.data(), g))
        std::abort();
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DruckformularSchreiben(g, b);
    if (a.data() != b.data())
        std::abort();
    // Every cell as the printing reads it: numbers stay bounded.
    for (int r = 1; r < g.objekte.rowCount(); ++r)
        for (int c = 0; c < g.objekte.colCount(); ++c)
            if (std::abs(Formular::zahl(g.zelle(c, r))) > 100000)
                std::abort();
}
