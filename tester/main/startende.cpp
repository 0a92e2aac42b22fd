#include "tester/main/startende.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/tests/ergebnisraster.h"
#include "tester/tests/stapeljob.h"
#include "tester/device/schutzeinstellungen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "tester/main/hauptzustand.h"

#include <QFileInfo>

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

FensterPosition FensterpositionLesen(QIODevice &datei)
{
    FensterPosition p;
    p.oben = IntLaden(datei);
    p.links = IntLaden(datei);
    return p;
}

namespace {
int begrenzen(int wert, int anfang, int groesse, int fenster)
{
    if (wert < anfang)
        wert = anfang + 1;
    if (wert > anfang + groesse - 70)
        wert = anfang + groesse - fenster - 1;
    return wert;
}
} // namespace

QPoint FensterpositionBegrenzen(const FensterPosition &p, const QRect &d, const QSize &f)
{
    return QPoint(begrenzen(p.links, d.left(), d.width(), f.width()), begrenzen(p.oben, d.top(), d.height(), f.height()));
}

bool FensterpositionenSpeichern(const QString &datei, const QVector<FensterPosition> &positionen)
{
    return TagDateiSchreiben(datei, [&](QIODevice &d) {
        for (const FensterPosition &p : positionen) {
            IntSpeichern(p.oben, d);
            IntSpeichern(p.links, d);
        }
    });
}

bool MessungIdLesen(const QString &datei, qint32 &id)
{
    return TagDateiLesen(datei, [&](QIODevice &d) { id = IntLaden(d); });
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
    const QString klein = argument.toLower();
    if (QFileInfo(klein).suffix() == QLatin1String("rmd"))
        return StartDatei::Messdaten;
    if (klein.contains(QLatin1String("valdrix.csv")))
        return StartDatei::Kurven;
    return StartDatei::Keine;
}

void StartOrdnerEinrichten(const QString &programmordner)
{
    HauptZustand &h = haupt();
    VerzeichnisseStartwerte(programmordner);
    h.sockelPinOrdner = programmordner + QStringLiteral("/Sockel_PinNr/");
    if (h.datenbankOrdner.isEmpty())
        h.datenbankOrdner = programmordner;
    VerzeichnissePfadeLaden();
    h.globaleDatenKopie = bibliothek().globaleDatenOrdner;
    auto da = [&](const QString &name) { return QFileInfo(Pfade::inOrdner(programmordner, name)).isDir(); };
    h.bilderOrdnerDa = da(h.bilderOrdnerName);
    h.fassungenOrdnerDa = da(QStringLiteral("Fassungen"));
    h.sockelOrdnerDa = da(QStringLiteral("Sockel"));
}

QString SchreibtestGrund(int ergebnis)
{
    switch (ergebnis) {
    case -1: return Meldungstext(826);
    case -2: return Meldungstext(827);
    case -3: return Meldungstext(866);
    case 0: return Meldungstext(828);
    case 1: return Meldungstext(829);
    case 2: return Meldungstext(830);
    case 3: return Meldungstext(831);
    default: return QString();
    }
}

QString SchreibtestMeldung(const QString &ordner, int ergebnis)
{
    return Meldungstext(867) + QStringLiteral(" '") + ordner + QStringLiteral("' - ") + SchreibtestGrund(ergebnis)
           + QStringLiteral(" - ") + Meldungstext(868);
}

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

QVector<StartLeser> &StartGeraeteLeser()
{
    static QVector<StartLeser> liste = {
        {"Kalibrierdaten.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { KalibrierdatenLaden(p); }},
        {"Valdrix.opt", StartOrdner::LokaleEinstellungen, [](const QString &p) { OptionenLaden(p); }},
        {"Kurzschluss.dat", StartOrdner::LokaleEinstellungen, [](const QString &p) { KurzschlussLaden(p); }},
    };
    return liste;
}
