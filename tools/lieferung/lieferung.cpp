#include "tools/lieferung/lieferung.h"

#include "common/dbase.h"
#include "common/verzeichnisse.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"
#include "platform/ziparchiv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

SetupOptionen LieferungsOptionen(const QString &zielordner, const QString &programmordner)
{
    SetupOptionen o;
    o.programmname() = QStringLiteral("Valdrix - professional tube testing system");
    o.zielordner() = zielordner;
    o.startprogramm() = QStringLiteral("Valdrix");

    // What the operator owns: the stock, the lists the stock editor edits, and every
    // settings and data file the programs write.
    QStringList schutz{QStringLiteral("tubestock.dbf"),         QStringLiteral("Manufacturer.csv"),
                       QStringLiteral("Roehrenart.csv"),        QStringLiteral("Verzeichnisse_paths.dat"),
                       QStringLiteral("sprache.spr"),           QStringLiteral("ports.map")};
    QStringList muster;
    for (Ordnerklasse k : {Ordnerklasse::LokaleEinstellungen, Ordnerklasse::GemeinsameEinstellungen,
                           Ordnerklasse::LokaleDaten, Ordnerklasse::GemeinsameDaten})
        for (const VerzeichnisDatei &d : VerzeichnisDateiliste(k)) {
            const QString name = QString::fromUtf8(d.name);
            // Patterns name no single file: the delivered files they match are listed. The
            // per-port markers are made by the programs, never delivered.
            if (name.contains(QLatin1Char('*')))
                muster << name;
            else if (!name.contains(QLatin1String("comn."), Qt::CaseInsensitive))
                schutz << name;
        }
    if (!programmordner.isEmpty()) {
        QStringList gefunden;
        QDirIterator it(programmordner, muster, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            gefunden << QFileInfo(it.next()).fileName();
        gefunden.sort(Qt::CaseInsensitive);
        for (const QString &n : gefunden)
            if (!schutz.contains(n, Qt::CaseInsensitive))
                schutz << n;
    }
    o.nichtUeberschreiben() = SetupOptListe(schutz);

    o.dateitypErweiterung() = QStringLiteral(".rmd");
    o.dateitypName() = QStringLiteral("Valdrix Messdaten");
    o.dateitypIcon() = QStringLiteral("ValdrixTV1.ico");
    o.zweitesProgramm() = QStringLiteral("ValdrixDatenbank");
    o.zweitesProgrammName() = QStringLiteral("Valdrix database");
    // The delivered tables replace the operator's copies: those are backed up first.
    o.sicherungsliste() = SetupOptListe({QStringLiteral("Valdrix.dbf"), QStringLiteral("ZelArt.dbf"),
                                         QStringLiteral("ZelArt.dbt"), QStringLiteral("ZelSockel.dbf"),
                                         QStringLiteral("Regeneri.dbf")});
    return o;
}

bool LieferungBauen(const QString &programmordner, const QString &setup, const QString &ausgabe,
                    const SetupOptionen &optionen, QString *fehler)
{
    auto melden = [fehler](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    QFile stub(setup);
    if (!stub.open(QIODevice::ReadOnly))
        return melden(QStringLiteral("cannot read ") + setup);
    if (Zip::archivAnfang(setup) >= 0)
        return melden(setup + QStringLiteral(" carries an archive already"));
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return melden(QStringLiteral("no temporary folder"));
    const QString archiv = tmp.filePath(QStringLiteral("lieferung.zip"));
    QList<QPair<QString, QByteArray>> zusaetzlich{{QStringLiteral("Setup.opt"), SetupOptBytes(optionen)}};
    const QString bestand = Pfade::inOrdner(programmordner, QStringLiteral("tubestock.dbf"));
    if (QFileInfo(bestand).isFile()) {
        const QByteArray leer = DbaseLeererKopf(bestand);
        if (leer.isEmpty())
            return melden(QStringLiteral("cannot read ") + bestand);
        zusaetzlich.append({QFileInfo(bestand).fileName(), leer});
    }
    QString grund;
    if (!Zip::ordnerPacken(programmordner, archiv, zusaetzlich, &grund))
        return melden(grund);
    QFile zip(archiv);
    if (!zip.open(QIODevice::ReadOnly))
        return melden(QStringLiteral("cannot read ") + archiv);

    const bool geschrieben = GanzeDatei::schreiben(ausgabe, [&](QIODevice &aus) {
        for (QFile *teil : {&stub, &zip}) {
            while (!teil->atEnd()) {
                const QByteArray block = teil->read(1 << 20);
                if (block.isEmpty() || aus.write(block) != block.size())
                    return false;
            }
        }
        return true;
    });
    if (!geschrieben)
        return melden(QStringLiteral("cannot write ") + ausgabe);
    QFile::setPermissions(ausgabe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return true;
}

int LieferungAusfuehren(const QStringList &argumente, QString *meldung)
{
    const QString hilfe = QStringLiteral(
        "usage: lieferung <program folder> <output> [--setup FILE] [--ziel FOLDER]\n"
        "  packs the program folder (hidden entries and links left out) with the delivery's\n"
        "  Setup.opt and appends the archive to the installer (default: Setup of the program\n"
        "  folder); --ziel is the proposed target folder (default /opt/valdrix).\n");
    QStringList args = argumente;
    QString setup, ziel = QStringLiteral("/opt/valdrix");
    for (const QString &name : {QStringLiteral("--setup"), QStringLiteral("--ziel")}) {
        const qsizetype i = args.indexOf(name);
        if (i < 0)
            continue;
        if (i + 1 >= args.size()) {
            *meldung = hilfe;
            return 2;
        }
        (name == QLatin1String("--setup") ? setup : ziel) = args.at(i + 1);
        args.remove(i, 2);
    }
    if (args.size() != 2) {
        *meldung = hilfe;
        return 2;
    }
    if (setup.isEmpty())
        setup = QDir(args[0]).filePath(QStringLiteral("Setup"));
    QString fehler;
    if (!LieferungBauen(args[0], setup, args[1], LieferungsOptionen(ziel, args[0]), &fehler)) {
        *meldung = QStringLiteral("lieferung: ") + fehler + QLatin1Char('\n');
        return 1;
    }
    *meldung = QStringLiteral("written: ") + args[1] + QLatin1Char('\n');
    return 0;
}
