#include "tester/printing/druckjob.h"

#include "common/tagdatei.h"
#include "common/zustand.h"

#include <QIODevice>

namespace {

// Reads one text into ziel; false (ziel unchanged) when the record cannot be read.
bool text(QIODevice &d, QString &ziel)
{
    const QString t = TextLaden(d);
    if (Lesestatus() == -1)
        return false;
    ziel = t;
    return true;
}

bool ganzzahl(QIODevice &d, bool &ziel)
{
    const qint32 w = IntLaden(d);
    if (Lesestatus() == -1)
        return false;
    ziel = w != 0;
    return true;
}

QString druckumfangPfad()
{
    return bibliothek().einstellungenOrdner + QStringLiteral("Druckumfang.dat");
}

} // namespace

void DruckjobSchreiben(const Druckjob &job, QIODevice &datei)
{
    for (int i = 0; i < Druckjob::kZeilen; ++i) {
        TextSpeichern(job.name[i], datei);
        TextSpeichern(job.pfad[i], datei);
    }
    IntSpeichern(job.barcodeRNameGesucht ? 1 : 0, datei);
    IntSpeichern(job.barcodeID ? 1 : 0, datei);
    TextSpeichern(job.schriftgroesse, datei);
}

void DruckjobLesen(QIODevice &datei, Druckjob &job)
{
    for (int i = 0; i < Druckjob::kZeilen; ++i)
        if (!text(datei, job.name[i]) || !text(datei, job.pfad[i]))
            return;
    if (!ganzzahl(datei, job.barcodeRNameGesucht) || !ganzzahl(datei, job.barcodeID))
        return;
    text(datei, job.schriftgroesse);
}

void DruckumfangSchreiben(const Druckumfang &u, QIODevice &datei)
{
    for (int i = 0; i < 10; ++i)
        TextSpeichern(QString(), datei);
    for (int i = 0; i < 4; ++i)
        IntSpeichern(0, datei);
    TextSpeichern(u.drucker, datei);
    TextSpeichern(u.standardDatei, datei);
    TextSpeichern(u.anzahl, datei);
    TextSpeichern(QString(), datei);
    TextSpeichern(u.stabiDatei, datei);
}

void DruckumfangLesen(QIODevice &datei, Druckumfang &u)
{
    for (int i = 0; i < 14; ++i)
        IntLaden(datei);
    QString reserviert;
    if (text(datei, u.drucker) && text(datei, u.standardDatei) && text(datei, u.anzahl) && text(datei, reserviert))
        text(datei, u.stabiDatei);
}

bool DruckumfangDateiLesen(Druckumfang &u)
{
    return TagDateiLesen(druckumfangPfad(), [&](QIODevice &d) { DruckumfangLesen(d, u); });
}

bool DruckumfangDateiSchreiben(const Druckumfang &u)
{
    return TagDateiSchreiben(druckumfangPfad(), [&](QIODevice &d) { DruckumfangSchreiben(u, d); });
}
