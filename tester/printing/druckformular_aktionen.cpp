/*
 * Connects the print form's records with files on disk and reports failures to the message log.
 * Loading resolves the path, reads and checks the whole file, and prepares the display only after
 * success.
 */
#include "tester/printing/druckformular.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/core/meldungen.h"

#include <QFile>

namespace {

void meldung(const QString &zeile)
{
    // Without a log the line is dropped, so callers need not check for one.
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

} // namespace

bool DruckformularSpeichernExecute(const Druckformular &formular, const QString &pfad)
{
    if (TagDateiSchreiben(pfad, [&](QIODevice &d) { DruckformularSchreiben(formular, d); }))
        return true;
    meldung(SpeicherFehlerText(pfad));
    return false;
}

bool DruckformularLadenExecute(Druckformular &formular, const QString &pfad)
{
    QFile datei(Pfade::finden(pfad));
    bool ok = false;
    // A print form is some kilobytes; a file far beyond that is no print form.
    constexpr qint64 kGrenze = 64 * 1024 * 1024;
    // An oversized file is not read into memory and ends in the same message as an unreadable or
    // incomplete one.
    if (datei.open(QIODevice::ReadOnly) && datei.size() <= kGrenze)
        ok = DruckformularLesen(datei.readAll(), formular);
    if (!ok) {
        meldung(Meldungstext(949) + QStringLiteral(" '") + pfad + QLatin1Char('\''));
        WartenMs(2000);
        return false;
    }
    formular.anzeigeVorbereiten(bibliothek().globaleDatenOrdner);
    return true;
}

