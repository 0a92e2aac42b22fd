/*
 * Counts the changed records of a table, packs its file into an archive and hands mail to the
 * desktop's mail program. The count goes through the shared database engine, whose inst1 holds the
 * table between open and close. Mailing runs xdg-email as a child process under a local event loop
 * until it ends; a failed run leaves its text in the string behind MapiFehlertext.
 */
#include "database/senden.h"

#include "common/dbase.h"
#include "platform/ziparchiv.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace {
constexpr int kGeaendertFeld = 108;
}

int GeaenderteSaetzeZaehlen(const QString &tabelle)
{
    if (dbase_open(tabelle) != 1)
        return 0;
    const DbaseInstanz &t = dbase().inst1;
    int anzahl = 0;
    // The table needs at least 109 fields; a shorter one counts 0 and still reaches dbase_close.
    if (kGeaendertFeld < t.anzahlFelder) {
        const QString ja = QStringLiteral("ja");
        for (quint32 r = 0; r < t.anzahl; ++r) {
            // A deleted record reads as empty.
            if (dbase_readMulti(r) == 1 && dbase_feldtext(kGeaendertFeld) == ja)
                ++anzahl;
        }
    }
    dbase_close();
    return anzahl;
}

bool TabelleZippen(const QString &tabelle, const QString &archiv, QString *fehler)
{
    return Zip::dateiPacken(tabelle, archiv, fehler);
}

QString &MapiFehlertext()
{
    static QString text;
    return text;
}

bool SendEmail(const QStringList *an, const QStringList *cc, const QStringList *bcc, const QString &betreff,
               const QString &text, const QStringList *anlagen, int dialog)
{
    // Without a recipient the operator enters one in the mail program's dialog.
    if (!an || an->isEmpty())
        dialog = 1;
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programm.isEmpty())
        return false;
    QStringList argumente;
    if (cc)
        for (const QString &a : *cc)
            argumente << QStringLiteral("--cc") << a;
    if (bcc)
        for (const QString &a : *bcc)
            argumente << QStringLiteral("--bcc") << a;
    argumente << QStringLiteral("--subject") << betreff << QStringLiteral("--body") << text;
    if (anlagen)
        for (const QString &a : *anlagen)
            argumente << QStringLiteral("--attach") << a;
    if (an)
        argumente << *an;
    QProcess p;
    QEventLoop schleife;
    QObject::connect(&p, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &schleife, &QEventLoop::quit);
    p.start(programm, argumente);
    // The windows stay alive while the mail program has the mail.
    if (p.state() != QProcess::NotRunning)
        schleife.exec();
    // An error signal can end the loop while the process still runs, and the exit values below
    // hold only once it has ended.
    if (p.state() != QProcess::NotRunning)
        p.waitForFinished(-1);
    // A program that failed to start also shows exit code 0 and a normal exit, so the error is
    // tested too; UnknownError is its value when none occurred.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.error() == QProcess::UnknownError)
        return true;
    MapiFehlertext() = dialog == 1 ? QStringLiteral("Fehler Mapi SendEmail dialog=1")
                                   : QStringLiteral("Fehler Mapi SendEmail dialog=0");
    return false;
}
