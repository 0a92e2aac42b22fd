#pragma once
// One fuzz input: the bytes as a print job (".pjb") and as the print dialog's settings
// ("Druckumfang.dat"), then as an object table for the preview geometry (picture sizes,
// the hit test of the handles and the drag). Whatever the reader took is written and read
// back unchanged. Shared by the libFuzzer target and the bounded run of the tests.
#include "platform/stringgrid.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckjob.h"
#include "tester/printing/vorschau.h"

#include <QBuffer>
#include <QByteArrayList>
#include <cstdlib>

inline bool DruckjobGleich(const Druckjob &a, const Druckjob &b)
{
    for (int i = 0; i < Druckjob::kZeilen; ++i)
        if (a.name[i] != b.name[i] || a.pfad[i] != b.pfad[i])
            return false;
    return a.barcodeRNameGesucht == b.barcodeRNameGesucht && a.barcodeID == b.barcodeID
           && a.schriftgroesse == b.schriftgroesse;
}

inline void DruckjobFuzzEingabe(const char *daten, size_t groesse)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        Druckjob job;
        DruckjobLesen(b, job);
        QBuffer a;
        a.open(QIODevice::WriteOnly);
        DruckjobSchreiben(job, a);
        a.close();
        a.open(QIODevice::ReadOnly);
        Druckjob zurueck;
        zurueck.schriftgroesse = QStringLiteral("x");
        DruckjobLesen(a, zurueck);
        if (!DruckjobGleich(job, zurueck))
            std::abort();
    }
    {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        Druckumfang u;
        DruckumfangLesen(b, u);
        QBuffer a;
        a.open(QIODevice::WriteOnly);
        DruckumfangSchreiben(u, a);
        a.close();
        a.open(QIODevice::ReadOnly);
        Druckumfang z;
        DruckumfangLesen(a, z);
        if (z.drucker != u.drucker || z.standardDatei != u.standardDatei || z.anzahl != u.anzahl || z.stabiDatei != u.stabiDatei)
            std::abort();
    }
    // The bytes as cells of an object table, separated by ';'.
    MemoryGrid o(Formular::kSpalten, Formular::kZeilen, 0, 1);
    const QByteArrayList teile = bytes.split(';');
    for (int i = 0; i < teile.size() && i < Formular::kSpalten * (Formular::kZeilen - 1); ++i)
        o.setCell(i % Formular::kSpalten, 1 + i / Formular::kSpalten, QString::fromLatin1(teile.at(i)));
    for (int r = 1; r < Formular::kZeilen; ++r) {
        const int w = Formular::zahl(o.cell(Formular::kBreite, r));
        const int h = Formular::zahl(o.cell(Formular::kHoehe, r));
        const int pw = Formular::zahl(o.cell(Formular::kWeite, r));
        const int ph = Formular::zahl(o.cell(Formular::kHoeheBild, r));
        const Vorschau::BildMass m = Vorschau::bildMass(w, h, r % 2 == 0, pw, ph);
        if (m.bild && (pw <= 0 || ph <= 0))
            std::abort();
    }
    for (int x : {-100, 0, 5, 20, 100000})
        for (int y : {-3, 5, 99999}) {
            const Vorschau::Treffer t = Vorschau::trefferSuchen(o, x, y);
            if (t.zeile >= 0)
                Vorschau::ziehen(o, t.zeile, t.modus, x + 0.5, y * 1.5);
        }
    for (float s : {2.5f, 3.0f, 3.5f})
        Vorschau::schriftgroesse(Formular::zahl(o.cell(Formular::kHoehe, 1)), s);
}
