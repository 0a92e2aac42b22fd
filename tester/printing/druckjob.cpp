/*
 * Stores and loads two small settings records as rows of tagged values, each with a one-byte kind,
 * a four-byte little-endian length and the payload. Nothing in the data names a field, so writer
 * and reader must run through the fields in the same order. The guarded reads look at a record's
 * header before taking it, so a short or damaged file ends the reading and the remaining fields
 * keep the caller's values.
 */
#include "tester/printing/druckjob.h"

#include "common/tagdatei.h"
#include "common/zustand.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// The record at the current position is whole and of the kind: an empty text reads like
// a missing one through the read status, so the header is looked at first.
bool satzDa(QIODevice &d, bool text)
{
    // peek does not move the position, so the loader called afterwards still starts at the kind
    // byte.
    const QByteArray kopf = d.peek(5);
    if (kopf.size() < 5)
        return false;
    const qint32 laenge = qFromLittleEndian<qint32>(kopf.constData() + 1);
    if (text) {
        if (kopf.at(0) != 'S' || laenge < 0 || laenge > kTextLaengeGrenze)
            return false;
    } else if ((kopf.at(0) != 'i' && kopf.at(0) != 'c') || laenge < 1 || laenge > 4) {
        return false;
    }
    // The header is still unread and counts as available: a length of 3 needs 8 bytes. The sum is
    // taken in 64 bits.
    return d.bytesAvailable() >= 5 + static_cast<qint64>(laenge);
}

// Reads one text into ziel; false (ziel unchanged) when the record cannot be read.
bool text(QIODevice &d, QString &ziel)
{
    if (!satzDa(d, true))
        return false;
    ziel = TextLaden(d);
    return true;
}

bool ganzzahl(QIODevice &d, bool &ziel)
{
    if (!satzDa(d, false))
        return false;
    ziel = IntLaden(d) != 0;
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
    // The 14 calls match the ten texts and four integers DruckumfangSchreiben puts first; changing
    // the count there means changing it here.
    for (int i = 0; i < 14; ++i)
        IntLaden(datei);
    // Takes up the empty text written between the count and the stabiliser file, so that
    // stabiDatei comes from its own record.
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
