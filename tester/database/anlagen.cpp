/*
 * Decides what happens to an attachment and does the file work behind the stock editor's buttons.
 * A double click is sorted by kind: documents go to the desktop, while measurements and curves go
 * to the tester program through an exchange file and messages to its local server. The rest picks
 * names inside the record's folder, copies text templates, reloads the remarks and stores the
 * webcam setting. The Ctrl flag in roehrenDb() is shared with the editor, which sets it before a
 * curve file is handed over.
 */
#include "tester/database/anlagen.h"

#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/uebergabe.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/einzelinstanz.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/rtf.h"
#include "platform/shell.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// "remarks.rtf" is at most this large (a larger file is not remarks).
constexpr qint64 kBemerkungGroesse = 16 * 1024 * 1024;

QString lokaleDatei(const QString &name)
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, name);
}

void schreibFehler(const QString &name)
{
    Prompt::zeigen(QStringLiteral("error: cannot save file '") + name + QStringLiteral("', write protected?"));
}

// True when the path names an entry directly inside the folder.
bool direktImOrdner(const QString &ordner, const QString &pfad)
{
    // Both sides are made absolute and cleaned, then compared as text. For the folder /d/7 the
    // path /d/7/x/../a.txt passes as /d/7/a.txt, while /d/7/x/a.txt fails because its parent is
    // /d/7/x.
    const QString o = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    const QFileInfo fi(QDir::cleanPath(pfad));
    return QDir::cleanPath(fi.absolutePath()) == o && !fi.fileName().isEmpty() && fi.fileName() != QLatin1String(".")
           && fi.fileName() != QLatin1String("..");
}

} // namespace

AnlagenArt AnlagenArtBestimmen(const QString &pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    // The order matters: a ".rmd" file is a measurement even if a folder in its path is called
    // "valdrix.csv", because the second test looks at the whole path and not just at the name.
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt >= 0 && name.mid(punkt) == QLatin1String(".rmd"))
        return AnlagenArt::Messdaten;
    if (pfad.toLower().contains(QLatin1String("valdrix.csv")))
        return AnlagenArt::Kurven;
    return AnlagenArt::Andere;
}

QString TesterProgrammPfad(const QString &programmordner)
{
    return QDir(programmordner).filePath(QStringLiteral("Valdrix"));
}

QString AnlageOeffnen(const QString &datei, const QString &bezeichnung)
{
    const QString q = QLatin1Char('"') + datei + QLatin1Char('"');
    const QString programmordner = AnbindungProgrammordner();
    const QString tester = TesterProgrammPfad(programmordner);
    const AnlagenArt art = AnlagenArtBestimmen(datei);
    auto kannNicht = [&] { Prompt::zeigen(QStringLiteral("can't start file '") + datei); };

    if (art == AnlagenArt::Andere) {
        // Attachments are the operator's documents: shown by the desktop, never started.
        if (!Shell::linkErlaubt(datei, Shell::LinkArt::WebUndDokumente) || !Shell::oeffnen(datei))
            kannNicht();
        return Meldungstext(740) + QLatin1Char(' ') + q;
    }

    Uebergabe u;
    u.pfad = datei;
    // Storing the tube comes before any contact with the tester, since a freshly started one gets
    // nothing but the path and takes the tube from this file.
    if (art == AnlagenArt::Kurven) {
        // A tester program started with the curve file loads this tube first.
        if (!LetzteRoehreSpeichern(lokaleDatei(QStringLiteral("LetzteRoehre.dat")), bezeichnung)) {
            schreibFehler(QStringLiteral("LetzteRoehre.dat"));
            return {};
        }
        u.art = QStringLiteral("Valdrix.csv");
        u.bezeichnung = bezeichnung;
        u.importFlag = roehrenDb().anlagen.strgGedrueckt ? 1 : 0;
    } else {
        u.art = QStringLiteral("rmd");
    }
    const QString meldung = Meldungstext(740) + QLatin1Char(' ') + tester + QLatin1Char(' ') + q;

    // The running tester program of this folder answers on its local server; "zeigen"
    // brings it to the front (in the tester program this is the program itself, whose
    // server takes the message once this handler returns to the event loop).
    if (!EinzelInstanz::senden(TesterInstanzName(), programmordner, QByteArrayLiteral("zeigen"))) {
        // The path is the only argument, as it stands: the tester joins its arguments and
        // checks the extension, which quotes would hide.
        if (!Shell::losgeloestStarten(tester, {datei}, programmordner))
            kannNicht();
        return meldung;
    }
    // The exchange file has to be complete before "F3" is sent, as that message is what makes the
    // tester read it.
    const bool geschrieben = UebergabeSchreiben(lokaleDatei(QStringLiteral("uebergabe.dat")), u, art == AnlagenArt::Messdaten);
    // Ctrl counts for one hand-over: it is cleared even if the writing failed, so the next curve
    // file does not inherit it.
    if (art == AnlagenArt::Kurven)
        roehrenDb().anlagen.strgGedrueckt = false;
    if (!geschrieben) {
        // No key: the tester must not take an older exchange file instead.
        schreibFehler(QStringLiteral("uebergabe.dat"));
        return meldung;
    }
    if (!EinzelInstanz::senden(TesterInstanzName(), programmordner, QByteArrayLiteral("F3")))
        kannNicht();
    return meldung;
}

QString TextdokumentZiel(const QString &ordner, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return {};
    // "notiz" becomes "notiz.rtf" and "notiz.txt" stays. A lone "." passes the tests above, but
    // the folder check below refuses it, because the cleaned path is then the folder itself.
    QString n = name;
    if (!n.contains(QLatin1Char('.')))
        n += QStringLiteral(".rtf");
    const QString ziel = QDir(ordner).filePath(n);
    return direktImOrdner(ordner, ziel) ? ziel : QString();
}

bool TextdokumentVorlageKopieren(const QString &programmordner, const QString &ziel)
{
    const QString name = QFileInfo(ziel).fileName();
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt >= 0 ? name.mid(punkt) : QString();
    // True here means that no template was due, and no file has been made: "plan.csv" or
    // "plan.RTF" ends at this point.
    if (endung != QLatin1String(".txt") && endung != QLatin1String(".rtf") && endung != QLatin1String(".doc"))
        return true;
    const QString vorlage = Pfade::inOrdner(programmordner, QStringLiteral("text") + endung);
    if (!QFileInfo(vorlage).isFile())
        return false;
    if (QFileInfo(ziel).isDir())
        return false;
    // QFile::copy does not overwrite, so the old file must go first. The template was checked
    // before that, so a missing one does not cost an existing document.
    QFile::remove(ziel);
    return QFile::copy(vorlage, ziel);
}

bool BemerkungNeuLesen(const QString &ordner, QTextDocument &box)
{
    QFile f(QDir(ordner).filePath(kBemerkungDatei));
    // The size is checked before readAll, which would otherwise take a file of any length into
    // memory.
    if (!QFileInfo(f.fileName()).isFile() || f.size() > kBemerkungGroesse || !f.open(QIODevice::ReadOnly))
        return false;
    QTextDocument neu;
    if (!Rtf::lesen(f.readAll(), neu))
        return false;
    box.clear();
    QTextCursor(&box).insertFragment(QTextDocumentFragment(&neu));
    return true;
}

bool BemerkungMitWiederholungLaden(const QString &ordner, QTextDocument &box)
{
    for (int versuch = 0; versuch < kBemerkungVersuche; ++versuch) {
        // The pause lies between tries only: ten tries make nine pauses, at most 1.8 seconds of
        // waiting besides the reading itself.
        if (versuch > 0)
            WartenMs(200);
        if (BemerkungNeuLesen(ordner, box))
            return true;
    }
    return false;
}

QString WebcamFotoName(const QString &ordner, const QString &bezeichnung, const QString &id)
{
    // Counting starts at 1 for each photo, so a number freed by deleting is used again. With
    // "EL34", ID 12 and photos 1 and 2 present, the result is "EL34#12_3.jpg", provided the
    // cleaning changes nothing. After 99999 taken names the answer is empty.
    for (int n = 1; n < 100000; ++n) {
        QString name = DateinameBereinigen(bezeichnung + QLatin1Char('#') + id + QLatin1Char('_') + QString::number(n)
                                           + QStringLiteral(".jpg"));
        const QString pfad = QDir(ordner).filePath(name);
        if (!direktImOrdner(ordner, pfad))
            return {};
        if (!QFileInfo::exists(pfad))
            return pfad;
    }
    return {};
}

bool WebcamEinstellungLesen(QIODevice &datei, bool &drehen)
{
    // A failed read shows only in Lesestatus, so the value is used after that check and drehen
    // keeps its old setting otherwise. Any value but 0 counts as turned.
    const qint32 wert = IntLaden(datei);
    if (Lesestatus() != 0)
        return false;
    drehen = wert != 0;
    return true;
}

void WebcamEinstellungSchreiben(QIODevice &datei, bool drehen)
{
    IntSpeichern(drehen ? 1 : 0, datei);
}
