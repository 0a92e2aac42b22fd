/*
 * Builds a single self-extracting file: the stripped installer program with a zip of the delivery
 * behind it. LieferungAusfuehren reads the arguments and calls LieferungBauen, which has
 * LieferumfangAnlegen fill a temporary folder, packs that folder with Setup.opt and joins both
 * parts in the output. From the program folder only ELF programs and .lng files are taken; the
 * other files come from the sample data folder. The first failure ends the run, passed up as false
 * with its text in *fehler, while progress goes to an optional callback.
 */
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
#include <QProcess>
#include <QTemporaryDir>

// Fills the options the installer gets as Setup.opt. The names in schutz must not be overwritten
// on the target; geliefert is the folder searched for files that match the name patterns, and an
// empty one skips that search.
SetupOptionen LieferungsOptionen(const QString &zielordner, const QString &geliefert)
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
    // Turns patterns into the names really delivered: with a pattern "*.abc" the file sub/one.abc
    // adds "one.abc", without its folder. Sorting makes the list independent of the order the
    // folders are read in, and a name found twice, or already listed in other case, is added once.
    if (!geliefert.isEmpty()) {
        QStringList gefunden;
        QDirIterator it(geliefert, muster, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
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

// The path is a macro set at compile time, so it is the same wherever the tool is started.
QString LieferDatenordner()
{
    return QStringLiteral(VALDRIX_LIEFERDATEN);
}

// Judges a file by its content, so scripts and data stay out whatever their names or execute
// rights. A file that cannot be opened counts as no program.
bool IstProgrammdatei(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // 18 bytes reach just to the end of e_type, which lies at offsets 16 and 17.
    const QByteArray kopf = f.read(18);
    if (kopf.size() < 18 || !kopf.startsWith("\x7f" "ELF"))
        return false;
    // e_type: 2 an executable, 3 a shared object (position-independent programs too); a
    // core file (4) is what a crash left behind.
    const int art = static_cast<unsigned char>(kopf[16]) | static_cast<unsigned char>(kopf[17]) << 8;
    // The low byte comes first: 03 00 gives 3 and is taken, 00 03 would give 768 and is refused.
    return art == 2 || art == 3;
}

namespace {

// Returns false in each case, so a caller can report and leave in one statement; fehler may be
// null.
bool fehlerMelden(QString *fehler, const QString &t)
{
    if (fehler)
        *fehler = t;
    return false;
}

// Runs a binutils program; false with its own words when it fails or is missing.
bool binutils(const QString &programm, const QStringList &argumente, QString *fehler)
{
    QProcess p;
    // The tools complain on the error stream; unmerged, readAll() below would miss their words.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    // -1 waits without limit, here and below; Qt's default of 30 seconds could cut off the work on
    // a large program.
    if (!p.waitForStarted(-1))
        return fehlerMelden(fehler, programm + QStringLiteral(" not found (Debian package binutils)"));
    p.waitForFinished(-1);
    // Both are checked because the exit code means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fehlerMelden(fehler, programm + QLatin1Char(' ') + argumente.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                        + QString::fromLocal8Bit(p.readAll()).trimmed());
    return true;
}

// Writes a stripped copy of a built program to ziel, its debug info first to the debug
// folder (with a link to it in the copy) when one is given.
bool programmAbspecken(const QString &quelle, const QString &ziel, const QString &debugordner, QString *fehler)
{
    // The order matters: strip makes ziel, the first objcopy makes the debug file, and the second
    // needs both, since it stores the debug file's name and checksum in ziel. The source itself is
    // only read.
    if (!binutils(QStringLiteral("strip"), {QStringLiteral("--strip-unneeded"), QStringLiteral("-o"), ziel, quelle}, fehler))
        return false;
    if (debugordner.isEmpty())
        return true;
    const QString debug = QDir(debugordner).filePath(QFileInfo(quelle).fileName() + QStringLiteral(".debug"));
    return binutils(QStringLiteral("objcopy"), {QStringLiteral("--only-keep-debug"), quelle, debug}, fehler)
           && binutils(QStringLiteral("objcopy"), {QStringLiteral("--add-gnu-debuglink=") + debug, ziel}, fehler);
}

// The folder an installed program folder holds empty, for the measured data.
const char *const kMessdatenOrdner = "Messdaten";

} // namespace

// Fills ziel with programs, language files, sample data and the empty folder for measurements.
// ziel must exist already, as nothing here makes it before the first program is written, and
// should hold nothing, because QFile::copy refuses to replace a file. After a failure it is left
// partly filled.
bool LieferumfangAnlegen(const LieferQuellen &q, const QString &ziel, const std::function<void(const QString &)> &melden,
                         QString *fehler)
{
    // An empty std::function throws when called, hence the test.
    auto sagen = [&](const QString &t) {
        if (melden)
            melden(t);
    };
    const QDir programme(q.programmordner);
    if (!programme.exists())
        return fehlerMelden(fehler, QStringLiteral("folder missing: ") + q.programmordner);
    const QDir daten(q.datenordner);
    // The test for an empty name is needed because QDir takes an empty path as the current folder,
    // which exists.
    if (q.datenordner.isEmpty() || !daten.exists())
        return fehlerMelden(fehler, QStringLiteral("sample data folder missing: ") + q.datenordner);
    if (!q.debugordner.isEmpty() && !QDir().mkpath(q.debugordner))
        return fehlerMelden(fehler, QStringLiteral("cannot make ") + q.debugordner);

    // Names of the built programs, kept for the clash check against the sample data further down.
    QStringList gebaut;
    for (const QFileInfo &f : programme.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (IstProgrammdatei(f.filePath()))
            gebaut << f.fileName();
    if (gebaut.isEmpty())
        return fehlerMelden(fehler, QStringLiteral("no built program in ") + q.programmordner);
    for (int i = 0; i < gebaut.size(); ++i) {
        sagen(QStringLiteral("stripping %1 (%2 of %3)").arg(gebaut[i]).arg(i + 1).arg(gebaut.size()));
        const QString aus = QDir(ziel).filePath(gebaut[i]);
        if (!programmAbspecken(programme.filePath(gebaut[i]), aus, q.debugordner, fehler))
            return false;
        // Gives the stripped copy the rights of the built program, so it stays executable.
        QFile::setPermissions(aus, QFile(programme.filePath(gebaut[i])).permissions());
    }

    // The language files the build makes from their text form: a run only reads them.
    const QStringList sprachen = programme.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    if (!sprachen.isEmpty())
        sagen(QStringLiteral("copying the language files (%1)").arg(sprachen.join(QStringLiteral(", "))));
    for (const QString &s : sprachen) {
        const QString aus = QDir(ziel).filePath(s);
        if (!QFile::copy(programme.filePath(s), aus))
            return fehlerMelden(fehler, QStringLiteral("cannot copy ") + programme.filePath(s));
        // Fixed rights instead of the source's: the owner may write, others only read.
        QFile::setPermissions(aus, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    QStringList dateien;
    QDirIterator it(q.datenordner, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = daten.relativeFilePath(it.next());
        // Drops hidden files and whatever lies in hidden folders, at any depth: ".x/a" and "b/.c"
        // go, "b.c/d" stays.
        if (!rel.startsWith(QLatin1Char('.')) && !rel.contains(QLatin1String("/.")))
            dateien << rel;
    }
    dateien.sort();
    sagen(QStringLiteral("copying the sample data (%1 files)").arg(dateien.size()));
    for (const QString &rel : dateien) {
        const QString aus = QDir(ziel).filePath(rel);
        // Compares the whole relative path, so "Setup" clashes with a built Setup but "sub/Setup"
        // does not. The copy would fail on the existing file anyway; this names the reason.
        if (gebaut.contains(rel) || sprachen.contains(rel))
            return fehlerMelden(fehler, QStringLiteral("the sample data name a built file: ") + rel);
        // QFile::copy makes no folders, so the subfolder has to be there first.
        if (!QDir().mkpath(QFileInfo(aus).path()) || !QFile::copy(daten.filePath(rel), aus))
            return fehlerMelden(fehler, QStringLiteral("cannot copy ") + daten.filePath(rel));
        QFile::setPermissions(aus, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (!QDir(ziel).mkpath(QString::fromLatin1(kMessdatenOrdner)))
        return fehlerMelden(fehler, QStringLiteral("cannot make ") + QDir(ziel).filePath(QString::fromLatin1(kMessdatenOrdner)));

    // The stock table goes out without records: the copy in ziel is replaced by an empty table's
    // header, and the sample data folder keeps its own. If the sample data have no such table,
    // nothing happens.
    const QString bestand = Pfade::inOrdner(ziel, QStringLiteral("tubestock.dbf"));
    if (QFileInfo(bestand).isFile()) {
        // The header is taken from the very file that is written next, so it must be fetched
        // first. An empty result counts as a failure and leaves the copy as it was.
        const QByteArray leer = DbaseLeererKopf(bestand);
        if (leer.isEmpty() || !GanzeDatei::schreiben(bestand, [&](QIODevice &d) { return d.write(leer) == leer.size(); }))
            return fehlerMelden(fehler, QStringLiteral("cannot empty ") + bestand);
    }
    return true;
}

// Works in a temporary folder and touches ausgabe only once the stripped installer and the archive
// are both ready.
bool LieferungBauen(const LieferQuellen &q, const QString &ausgabe, const SetupOptionen &optionen,
                    const std::function<void(const QString &)> &melden, QString *fehler)
{
    auto sagen = [&](const QString &t) {
        if (melden)
            melden(t);
    };
    if (!QFileInfo(q.setup).isFile())
        return fehlerMelden(fehler, QStringLiteral("cannot read ") + q.setup);
    // An installer that already has an archive behind it is refused; a second one would be
    // appended to the first.
    if (Zip::archivAnfang(q.setup) >= 0)
        return fehlerMelden(fehler, q.setup + QStringLiteral(" carries an archive already"));
    // Removes itself with its content when the function returns, after a failure too.
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return fehlerMelden(fehler, QStringLiteral("no temporary folder"));
    // A subfolder of its own, so that the stripped installer and the archive beside it are not
    // packed as well.
    const QString inhalt = tmp.filePath(QStringLiteral("inhalt"));
    if (!QDir().mkpath(inhalt) || !LieferumfangAnlegen(q, inhalt, melden, fehler))
        return false;
    // The installer in front is stripped as well (the program folder's copy of it went
    // through the debug folder above).
    const QString stubPfad = tmp.filePath(QStringLiteral("Setup"));
    sagen(QStringLiteral("stripping the installer ") + q.setup);
    if (!programmAbspecken(q.setup, stubPfad, QString(), fehler))
        return false;

    const QString archiv = tmp.filePath(QStringLiteral("lieferung.zip"));
    QString grund;
    // Starts below 0 so that the first step, 0 %, is reported too.
    int gemeldet = -1;
    sagen(QStringLiteral("packing"));
    const bool gepackt = Zip::ordnerPacken(inhalt, archiv, {{QStringLiteral("Setup.opt"), SetupOptBytes(optionen)}}, &grund,
                                           [&](double anteil) {
                                               // Reports once per tenth: 0.27 gives 2 and "packing:
                                               // 20 %", and a following 0.29 gives 2 again and
                                               // stays silent.
                                               const int zehntel = static_cast<int>(anteil * 10);
                                               if (zehntel > gemeldet) {
                                                   gemeldet = zehntel;
                                                   sagen(QStringLiteral("packing: %1 %").arg(zehntel * 10));
                                               }
                                           });
    if (!gepackt)
        return fehlerMelden(fehler, grund);
    // Closes the count when the last share reported was below 1.0, for example 0.98, which gives
    // only 9.
    if (gemeldet < 10)
        sagen(QStringLiteral("packing: 100 %"));
    QFile stub(stubPfad), zip(archiv);
    if (!stub.open(QIODevice::ReadOnly) || !zip.open(QIODevice::ReadOnly))
        return fehlerMelden(fehler, QStringLiteral("cannot read ") + archiv);

    // The installer has to come first, since the system starts the file by the ELF header at its
    // beginning; a zip's directory stands at its end and is still found there.
    const bool geschrieben = GanzeDatei::schreiben(ausgabe, [&](QIODevice &aus) {
        for (QFile *teil : {&stub, &zip}) {
            while (!teil->atEnd()) {
                const QByteArray block = teil->read(1 << 20);
                // An empty block before the end means a read error; without this test the loop
                // would never finish.
                if (block.isEmpty() || aus.write(block) != block.size())
                    return false;
            }
        }
        return true;
    });
    if (!geschrieben)
        return fehlerMelden(fehler, QStringLiteral("cannot write ") + ausgabe);
    // The output is a program to be started directly, so it gets execute rights for everyone.
    QFile::setPermissions(ausgabe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return true;
}

// Returns 0 when written, 1 on a failure, 2 on a usage error. *meldung is set in each case, so it
// must not be null.
int LieferungAusfuehren(const QStringList &argumente, QString *meldung, const std::function<void(const QString &)> &melden)
{
    const QString hilfe = QStringLiteral(
        "usage: lieferung <program folder> <output> [--setup FILE] [--ziel FOLDER] [--daten FOLDER] [--debug FOLDER]\n"
        "  makes the self-extracting delivery: the built programs of the program folder, stripped,\n"
        "  and the sample data the project ships (--daten, default ") + LieferDatenordner() + QStringLiteral(
        "),\n"
        "  never what a run left in the program folder; with the delivery's Setup.opt, appended to\n"
        "  the installer (--setup, default: Setup of the program folder). --ziel is the proposed\n"
        "  target folder (default ~/valdrix: the installing user's own folder); --debug keeps the\n"
        "  programs' debug info in that folder.\n");
    QStringList args = argumente;
    LieferQuellen q;
    QString ziel = QStringLiteral("~/valdrix");
    q.datenordner = LieferDatenordner();
    // Each option points at the variable it fills, which already holds its default, so an option
    // not given changes nothing.
    const struct {
        const char *name;
        QString *wert;
    } optionen[] = {{"--setup", &q.setup}, {"--ziel", &ziel}, {"--daten", &q.datenordner}, {"--debug", &q.debugordner}};
    for (const auto &o : optionen) {
        const qsizetype i = args.indexOf(QLatin1String(o.name));
        if (i < 0)
            continue;
        if (i + 1 >= args.size()) {
            *meldung = hilfe;
            return 2;
        }
        *o.wert = args.at(i + 1);
        // Name and value are cut out so that just the two folder words remain. Each option is
        // looked for once: a repeated one leaves extra words behind and ends as a usage error.
        args.remove(i, 2);
    }
    if (args.size() != 2) {
        *meldung = hilfe;
        return 2;
    }
    q.programmordner = args[0];
    // This default depends on the program folder, so it can be set only after the words are
    // counted.
    if (q.setup.isEmpty())
        q.setup = QDir(args[0]).filePath(QStringLiteral("Setup"));
    QString fehler;
    // The data folder is passed twice on purpose: the protected names must come from the same
    // folder whose files are delivered, also when --daten changes it.
    if (!LieferungBauen(q, args[1], LieferungsOptionen(ziel, q.datenordner), melden, &fehler)) {
        *meldung = QStringLiteral("lieferung: ") + fehler + QLatin1Char('\n');
        return 1;
    }
    *meldung = QStringLiteral("written: ") + args[1] + QStringLiteral(" (") + QString::number(QFileInfo(args[1]).size() / 1024)
               + QStringLiteral(" KB)\n");
    return 0;
}
