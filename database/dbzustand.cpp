/*
 * Keeps the program's shared state in one static object and supplies the fixed addresses, file
 * names and window names that go with it. Windows read the state through datenbank(), for example
 * when DBFensterSkalieren() decides whether to scale them. The open-list files are empty markers
 * in the program folder, where only their presence carries information.
 */
#include "database/dbzustand.h"

#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/version.h"

#include <QDir>
#include <QFile>

// Created with its default values on the first call; later calls return the same object.
DatenbankZustand &datenbank()
{
    static DatenbankZustand z;
    return z;
}

// Assigns fresh values into the same object, so references obtained earlier stay valid and see the
// defaults.
void datenbankZuruecksetzen()
{
    datenbank() = DatenbankZustand();
}

QString HerstellerWebadresse()
{
    return QStringLiteral("https://www.valdrix.de");
}

QString HilfeWebadresse()
{
    return QStringLiteral("https://www.valdrix.de/hilfe/datenbank.html");
}

QString DatenbankEmpfaenger()
{
    return QStringLiteral("roehrendaten@valdrix.de");
}

QString SendenInfoWebadresse()
{
    return QStringLiteral("https://www.valdrix.de/dokumente/Datenbanken%20%FCbersenden.pdf");
}

QString SendenInfoWebadresseEnglisch()
{
    return QStringLiteral("https://www.valdrix.de/dokumente/THow%20can%20you%20contribute%20to%20the%20tube%20data%20database.pdf");
}

DatenbankVersion DatenbankVersionLesen()
{
    // A copy of the built-in entries: insert() replaces the two names in it, and the other entries
    // keep their built-in values.
    QHash<QString, QString> e = TMyVersion::eingebauteEintraege();
    e.insert(QStringLiteral("ProductName"), QStringLiteral("Valdrix Datenbank"));
    e.insert(QStringLiteral("FileDescription"), QStringLiteral("Valdrix Datenbank"));
    const TMyVersion v(e);
    return {v.ProductName, v.FileVersion, v.LegalCopyright, v.FileDescription};
}

const QStringList &OffeneListenDateien()
{
    static const QStringList l = {QStringLiteral("ValdrixDBValdrixListe.op"), QStringLiteral("ValdrixDBZelArtListe.op"),
                                  QStringLiteral("ValdrixDBZelSockelListe.op"), QStringLiteral("ValdrixDBRegeneriListe.op"),
                                  QStringLiteral("Tubestock_Liste.op")};
    return l;
}

void OffeneListeAnlegen(const QString &programmordner, const QString &name)
{
    QFile f(QDir(programmordner).filePath(name));
    // Opening for writing creates the file or empties an existing one, so no write is needed.
    if (f.open(QIODevice::WriteOnly))
        f.close();
}

void OffeneListeEntfernen(const QString &programmordner, const QString &name)
{
    QFile::remove(QDir(programmordner).filePath(name));
}

// A subset of the creation order, and not quite in the same sequence: here
// TfrmValdrixDBEttikettDrucken comes before TfrmValdrix_LabelEditor. Do not derive one list from
// the other.
const QStringList &DBFensterposListe()
{
    static const QStringList l = {
        QStringLiteral("TfrmDBHaupt"),
        QStringLiteral("TfrmValdrixDBZelArtListe"),
        QStringLiteral("TfrmDbaseAbfrage"),
        QStringLiteral("TfrmValdrixDBZelArtMaske"),
        QStringLiteral("TfrmValdrixDBZelSockelMaske"),
        QStringLiteral("TfrmValdrixDBZelSockelListe"),
        QStringLiteral("TfrmValdrixDBRegeneriListe"),
        QStringLiteral("TfrmValdrixDBRegeneriMaske"),
        QStringLiteral("TfrmValdrixDBValdrixListe"),
        QStringLiteral("TfrmValdrixDBValdrixMaske"),
        QStringLiteral("TfrmValdrixDBRollendruck"),
        QStringLiteral("TfrmVerpackung"),
        QStringLiteral("TfrmValdrixDBSchachteldruck"),
        QStringLiteral("Tfrmtubestock_Maske"),
        QStringLiteral("TfrmTubestock_Liste"),
        QStringLiteral("TfrmTubestockZusammenstellung"),
        QStringLiteral("TfrmTubestockHersteller"),
        QStringLiteral("TfrmVideoCapture"),
        QStringLiteral("TfrmValdrixDBEttikettDrucken"),
        QStringLiteral("TfrmValdrix_LabelEditor"),
    };
    return l;
}

void DBFensterSkalieren(QWidget *fenster)
{
    const DatenbankZustand &z = datenbank();
    // A null window is ignored. At height 1080 the window is scaled by 1080 / 768, about 1.41. A
    // manual height leads to the call even when fensterhoehe equals the design height.
    if (fenster && (z.fensterhoehe != kEntwurfsHoehe || z.manuelleFensterhoehe != 0))
        FensterSkalieren(fenster, z.fensterhoehe, kEntwurfsHoehe);
}
