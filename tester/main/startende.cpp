/*
 * Provides what the program needs at start and end: small stored values, the meaning of the start
 * argument, the folders, and the lists of settings files with their loaders.
 * StartOrdnerEinrichten() fills the shared directory state and haupt(). The two reader lists only
 * describe which function loads which file; the caller has to walk them and resolve the folder
 * kind.
 */
#include "tester/main/startende.h"

#include "common/einstellungsdatei.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/device/schutzeinstellungen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "tester/core/hauptzustand.h"

#include <QFileInfo>

// The entries are window class names kept as text, so a renamed class has to be changed here as
// well.
const QStringList &FensterpositionsListe()
{
    static const QStringList liste = {
        QStringLiteral("TfrmHaupt"), QStringLiteral("TfrmWarten"), QStringLiteral("TfrmManuell"),
        QStringLiteral("TfrmLeistungstester"), QStringLiteral("TfrmLeistungstester2"),
        QStringLiteral("TfrmKennlinienAuswerten"), QStringLiteral("TfrmValdrixNixie"),
        QStringLiteral("TfrmValdrix_Zudadidavoriz"), QStringLiteral("TfrmRegenerieren"),
        QStringLiteral("TfrmHardwareTest"), QStringLiteral("TfrmSpannungenSenden"),
        QStringLiteral("TfrmValdrix_HSoftstart"), QStringLiteral("TfrmValdrixStabi"),
        QStringLiteral("TfrmValdrixBilder"), QStringLiteral("TfrmValdrixZDiode"),
        QStringLiteral("TfrmManuellVorwiderstand"), QStringLiteral("TfrmStapelEndlosschleife"),
        QStringLiteral("TfrmZeitverlauf"), QStringLiteral("TfrmValdrix_Drucken"),
        QStringLiteral("TfrmValdrixErweiterteAnzeige"), QStringLiteral("TfrmGemesseneRoehren"),
        QStringLiteral("TfrmValdrixDBValdrixMaske"), QStringLiteral("TfrmAbgleichassistent"),
        QStringLiteral("TfrmPinRelais"), QStringLiteral("TfrmValdrixZaehlroehren"),
        QStringLiteral("TfrmSoundtestBemerkungen"), QStringLiteral("TfrmRelaisSenden")};
    return liste;
}

bool MessungIdLesen(const QString &datei, qint32 &id)
{
    // The callback hands the value out through the id reference, so the caller should use it only
    // when the function returns true.
    return EinstellungsdateiLesen(datei, [&](QIODevice &d) { id = IntLaden(d); });
}

bool MessungIdSpeichern(const QString &datei, qint32 id)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) { IntSpeichern(id, d); });
}

bool AufloesungLesen(const QString &datei, double &wert)
{
    return TagDateiLesen(datei, [&](QIODevice &d) { wert = DoubleLaden(d); });
}

bool AufloesungSpeichern(const QString &datei, double wert)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) { DoubleSpeichern(wert, d); });
}

// Joins the arguments with single spaces, so a path that was split at its blanks becomes whole
// again: "D:/Meine" and "Daten/a.rmd" give "D:/Meine Daten/a.rmd". No arguments give an empty
// string, which StartDateiArt() reports as Keine.
QString StartargumentBilden(const QStringList &argumente)
{
    QString s;
    for (const QString &a : argumente)
        s += QLatin1Char(' ') + a;
    return s.trimmed();
}

StartDatei StartDateiArt(const QString &argument)
{
    if (argument.isEmpty())
        return StartDatei::Keine;
    // Lower case makes both tests independent of spelling, so "A.RMD" counts as measured data. The
    // suffix is tested first and wins: "valdrix.csv.rmd" is Messdaten.
    const QString klein = argument.toLower();
    if (QFileInfo(klein).suffix() == QLatin1String("rmd"))
        return StartDatei::Messdaten;
    // The name may stand anywhere in the argument, with a path before it or text after it.
    if (klein.contains(QLatin1String("valdrix.csv")))
        return StartDatei::Kurven;
    return StartDatei::Keine;
}

void StartOrdnerEinrichten(const QString &programmordner)
{
    HauptZustand &h = haupt();
    VerzeichnisseStartwerte(programmordner);
    h.sockelPinOrdner = programmordner + QStringLiteral("/Sockel_PinNr/");
    // The program folder is only a fallback; a database folder that is already set is kept.
    if (h.datenbankOrdner.isEmpty())
        h.datenbankOrdner = programmordner;
    VerzeichnissePfadeLaden();
    // Copied after both directory calls, so it holds the folder they leave behind.
    h.globaleDatenKopie = bibliothek().globaleDatenOrdner;
    // isDir() is false for a missing entry and also for a plain file of that name. The three flags
    // are a snapshot and do not notice folders created later.
    auto da = [&](const QString &name) { return QFileInfo(Pfade::inOrdner(programmordner, name)).isDir(); };
    h.bilderOrdnerDa = da(h.bilderOrdnerName);
    h.fassungenOrdnerDa = da(QStringLiteral("Fassungen"));
    h.sockelOrdnerDa = da(QStringLiteral("Sockel"));
}

// The list is built at the first call and returned as a modifiable reference, so changes made by a
// caller last until the program ends. Each entry names the file, the kind of folder it lies in and
// the function that takes its full path.
QVector<StartLeser> &StartEinstellungsLeser()
{
    // Each reader is plugged in here by the dialog that owns its file.
    static QVector<StartLeser> liste = {
        {"options_evaluate_tube.dat", StartOrdner::GemeinsameDaten, AuswertenRoehreLaden},
        {"ValdrixBereichseinstellungen.dat", StartOrdner::LokaleEinstellungen,
         [](const QString &p) { BereichseinstellungenLaden(p); }},
        {"ValdrixRegelung.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { RegelungLaden(p); }},
        {"ValdrixDelay.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { DelayLaden(p); }},
        {"ValdrixHSoftstartOptionen.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { HSoftstartLaden(p); }},
        {"ValdrixAlleTest.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { StapelJobLaden(p); }},
        {"Ueberspannung.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { UeberspannungLaden(p); }},
        {"TemperaturOptionen.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { TemperaturOptionenLaden(p); }},
        {"Optionen2.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { Optionen2Laden(p); }},
    };
    return liste;
}

// Built like the list above but kept apart, so that the caller can load calibration, options and
// short-circuit settings as a step of their own.
QVector<StartLeser> &StartGeraeteLeser()
{
    static QVector<StartLeser> liste = {
        {"Kalibrierdaten.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { KalibrierdatenLaden(p); }},
        {"Valdrix.opt", StartOrdner::LokaleEinstellungen, [](const QString &p) { OptionenLaden(p); }},
        {"Kurzschluss.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { KurzschlussLaden(p); }},
    };
    return liste;
}
