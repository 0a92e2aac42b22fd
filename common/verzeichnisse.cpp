/*
 * Keeps the five configured folders in the shared library state, both as the texts the user
 * entered and as resolved paths. The program folder must be set first, because the settings file
 * is looked up in it and relative texts resolve against it. From there the texts are loaded,
 * resolved and taken over, after which the folders can be created and cleared of leftovers. The
 * order of the five is the same in the file, the text list and Verzeichnisse.
 */
#include "common/verzeichnisse.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kDateiname = QStringLiteral("Verzeichnisse_paths.dat");

bool trenner(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

QString nativ(QString t)
{
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t;
}
} // namespace

// With the program folder "/opt/v", ".\Daten" and "\Daten" both give "/opt/v/Daten/", "C:\Daten"
// gives "/Daten/" and "\\srv\a" gives "//srv/a/".
QString PfadAufloesen(const QString &text)
{
    const QString programm = bibliothek().programmordner;
    if (text.isEmpty())
        return programm + QLatin1Char('/');
    QString t = text;
    if (!trenner(t.back()))
        t += QLatin1Char('\\');
    // A network path and a native absolute path stand for themselves; a leading single
    // "\" means the program folder.
    if (t.startsWith(QLatin1String("\\\\")) || t.startsWith(QLatin1Char('/')))
        return nativ(t);
    if (t.startsWith(QLatin1Char('\\')))
        t.prepend(QLatin1Char('.'));
    if (t.size() >= 2 && t[0] == QLatin1Char('.') && trenner(t[1]))
        return programm + nativ(t.mid(1));
    // A drive letter has no meaning here: the rest is taken from the root.
    if (t.size() >= 3 && t[0].isLetter() && t[1] == QLatin1Char(':') && trenner(t[2]))
        return nativ(t.mid(2));
    return nativ(t);
}

// These values stay in force when no settings file is read, so this runs before
// VerzeichnissePfadeLaden.
void VerzeichnisseStartwerte(const QString &programmordner)
{
    BibliothekZustand &z = bibliothek();
    z.programmordner = programmordner;
    z.messdatenOrdner = programmordner + QStringLiteral("/Messdaten/");
    z.einstellungenOrdner = programmordner + QLatin1Char('/');
    z.einstellungenGlobalOrdner = programmordner + QStringLiteral("/common_data_and_settings/");
    z.lokaleDatenOrdner = programmordner + QLatin1Char('/');
    z.globaleDatenOrdner = programmordner + QStringLiteral("/common_data_and_settings/");
}

QString VerzeichnisseDatei()
{
    return Pfade::inOrdner(bibliothek().programmordner, kDateiname);
}

int VerzeichnissePfadeLesen(QStringList &texte)
{
    const QString pfad = VerzeichnisseDatei();
    // A missing file is a normal case and shows no message, unlike one that exists but cannot be
    // opened.
    if (!QFileInfo::exists(pfad))
        return 0;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        Prompt::zeigen(Meldungstext(874));
        return -1;
    }
    QStringList gelesen;
    for (int k = 0; k < kVerzeichnisAnzahl; ++k)
        gelesen.append(TextLaden(datei));
    texte = gelesen;
    return 1;
}

int VerzeichnissePfadeSpeichern(const QStringList &texte)
{
    const bool ok = GanzeDatei::schreiben(VerzeichnisseDatei(), [&](QIODevice &datei) {
        // value(k) gives an empty text past the end of the list, so a short list still writes five
        // entries.
        for (int k = 0; k < kVerzeichnisAnzahl; ++k)
            TextSpeichern(texte.value(k), datei);
        return true;
    });
    if (!ok) {
        Prompt::zeigen(Meldungstext(875));
        return -1;
    }
    return 1;
}

void VerzeichnissePfadeUebernehmen(const QStringList &texte)
{
    BibliothekZustand &z = bibliothek();
    QStringList t = texte;
    // Padding makes t[0] to t[4] valid; a folder without a text then resolves to the program
    // folder.
    while (t.size() < kVerzeichnisAnzahl)
        t.append(QString());
    z.verzeichnisTexte = t.mid(0, kVerzeichnisAnzahl);
    z.messdatenOrdner = PfadAufloesen(t[0]);
    z.einstellungenOrdner = PfadAufloesen(t[1]);
    z.einstellungenGlobalOrdner = PfadAufloesen(t[2]);
    z.lokaleDatenOrdner = PfadAufloesen(t[3]);
    z.globaleDatenOrdner = PfadAufloesen(t[4]);
}

int VerzeichnissePfadeLaden()
{
    QStringList texte;
    const int r = VerzeichnissePfadeLesen(texte);
    if (r == 1)
        VerzeichnissePfadeUebernehmen(texte);
    return r;
}

QStringList Verzeichnisse()
{
    const BibliothekZustand &z = bibliothek();
    return {z.messdatenOrdner, z.einstellungenOrdner, z.einstellungenGlobalOrdner, z.lokaleDatenOrdner, z.globaleDatenOrdner};
}

int SchreibresteEntfernen()
{
    QStringList ordner = Verzeichnisse();
    ordner.prepend(bibliothek().programmordner);
    QStringList gesehen;
    int entfernt = 0;
    for (const QString &o : ordner) {
        // The canonical path resolves links and different spellings, so a folder that serves
        // several purposes is cleared and counted once. With the start values the program folder
        // appears three times in the list. The path is empty for a folder that does not exist.
        const QString pfad = QDir(o).canonicalPath();
        // An empty name is skipped because QDir would take it as the current folder.
        if (o.isEmpty() || pfad.isEmpty() || gesehen.contains(pfad))
            continue;
        gesehen << pfad;
        entfernt += GanzeDatei::resteEntfernen(pfad);
    }
    return entfernt;
}

bool VerzeichnisseAnlegen()
{
    const QStringList ordner = Verzeichnisse();
    bool ok = true;
    // mkpath also succeeds for a folder that already exists, so repeated calls show no message.
    if (!QDir().mkpath(ordner[0])) {
        Prompt::zeigen(Meldungstext(613));
        ok = false;
    }
    for (int k = 1; k < ordner.size(); ++k)
        QDir().mkpath(ordner[k]);
    return ok;
}

// Some names are patterns such as "*.prn" and not single files. They point to string literals, so
// the list can be copied freely.
QList<VerzeichnisDatei> VerzeichnisDateiliste(Ordnerklasse klasse)
{
    switch (klasse) {
    case Ordnerklasse::LokaleEinstellungen:
        return {{"Valdrix.opt", 887}, {"abgleich.dat", 888}, {"AutoStartOptionen.dat", 889},
                {"DBEtikettDruckeinstellungen.dat", 890}, {"DBFensterpos.dat", 891}, {"Druckumfang.dat", 892},
                {"Favoriten.dat", 893}, {"Fensterpos.dat", 894}, {"ID.dat", 895}, {"Kalibrierdaten.dat", 896},
                {"Kurzschluss.dat", 897}, {"lastDirCSV.dat", 898}, {"LastTubes.dat", 899},
                {"LetzteRoehre.dat", 900}, {"Optionen2.dat", 901}, {"PicBit.dat", 902},
                {"printer_database.dat", 903}, {"printer_label.dat", 904}, {"printer_protocol.dat", 905},
                {"ValdrixAlleTest.dat", 906}, {"ValdrixBereichseinstellungen.dat", 907},
                {"ValdrixDelay.dat", 908}, {"ValdrixHSoftstartOptionen.dat", 909}, {"ValdrixRegelung.dat", 910},
                {"Rollendruck.dat", 911}, {"RS232Port.dat", 912}, {"savelog.dat", 913},
                {"TemperaturOptionen.dat", 914}, {"uebergabe.dat", 915}, {"Ueberspannung.dat", 916},
                {"UpdateOptionen.dat", 917}, {"webcam.dat", 918}, {"takeComn.dat", 919},
                {"disableCOMn.dat", 920}, {"ManualMainWindowHeight.txt", 921}};
    case Ordnerklasse::GemeinsameEinstellungen:
        return {{"Zudadidavoriz.dat", 884}, {"Valdrix_Links.dat", 885}, {"TubestockMaske.dat", 886}};
    case Ordnerklasse::LokaleDaten:
        return {{"tuberesults.csv", 882}, {"LastVizeRavorTable.ema", 883}};
    case Ordnerklasse::GemeinsameDaten:
        return {{"*.prn", 876}, {"*.lab", 877}, {"ValdrixDBKartonGroesse.csv", 878}, {"*.apf", 879},
                {"*.ctp", 880}, {"*.kpa", 881}, {"options_evaluate_tube.dat", 929}, {"*.pjb", 961},
                {"*.pfo", 962}, {"*.job", 963}};
    }
    return {};
}

// Leading zeros vanish, so "007" and "7" name the same folder, "7". Signs, dots and path
// separators are rejected by the digit test.
QString MessnummerOrdnerName(const QString &nummer)
{
    const QString t = nummer.trimmed();
    // Ten characters are enough for 2147483647, the largest number accepted, and always fit the
    // 64-bit conversion below. Leading zeros count towards the ten.
    if (t.isEmpty() || t.size() > 10)
        return QString();
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    bool ok = false;
    const qint64 wert = t.toLongLong(&ok);
    return ok && wert <= 2147483647 ? QString::number(wert) : QString();
}
