// Saves a picture of the main window as it lays itself out on the current screen:
// vx_bildschirmfoto <file.png> [sample folder]. The sample tables (default data/programm)
// are copied into a fresh program folder, and the main window loads the last tube
// (EF80 on a fresh folder) by the steps of the start-up; the window is put into the state
// of a start in test mode (banner shown, COM lamp off).
// No port is searched or opened.
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/roehrenlogik.h"
#include "tester/main/startende.h"
#include "tester/main/verbindung.h"

#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/pfade.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A program folder holding the sample tables, as a fresh install has it.
bool programmordnerAnlegen(const QString &muster, const QString &ziel)
{
    const QDir quelle(muster);
    const QStringList dateien = quelle.entryList(QDir::Files);
    if (dateien.isEmpty())
        return false;
    for (const QString &datei : dateien)
        if (!QFile::copy(quelle.filePath(datei), QDir(ziel).filePath(datei)))
            return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx_bildschirmfoto <file.png> [sample folder]\n");
        return 2;
    }
    const QString ziel = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString muster = QFileInfo(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("data/programm")).absoluteFilePath();
    QTemporaryDir ordner;
    if (!ordner.isValid() || !programmordnerAnlegen(muster, ordner.path())) {
        std::fprintf(stderr, "no sample tables in %s\n", qPrintable(muster));
        return 1;
    }

    haupt().einmalFlag = 1; // the start-up's tube steps run here, without its dialogs and port
    haupt().programmordner = ordner.path();
    TfrmHaupt h;

    // The start-up's steps up to the loaded tube: texts, program folder and folders,
    // choice lists, table titles and system-type tables, the last tube (EF80 when none).
    QDir::setCurrent(ordner.path());
    StandardTexteSetzen();
    bibliothek().programmordner = ordner.path();
    VerzeichnisseStartwerte(bibliothek().programmordner);
    VerzeichnissePfadeLaden();
    verbindung().testmodus = true;
    h.MeldungStilNormal();
    h.roehrenLogik().AuswahllistenFuellen();
    h.roehrenLogik().ZeilentitelSchreiben();
    h.roehrenLogik().SystemartTabellenFuellen();
    roehre().nameZuLaden = LetzteRoehreLesen(Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("LetzteRoehre.dat")));
    h.RoehrendatenLadenExecute();
    roehre().aktuellesSystem = 1;
    // The loader starts the log afresh; the line of the port step in the error style.
    h.MeldungStilFehler();
    h.Meldung(QStringLiteral("Testmodus - kein RS232-Port vorhanden oder festgelegt"));
    h.MeldungStilNormal();

    h.VrScrollText1->show();
    h.VrScrollText1->setActive(true);
    h.ledCOM->setActive(false);
    h.show();
    int rc = 1;
    QTimer::singleShot(500, &h, [&] {
        rc = h.grab().save(ziel) ? 0 : 1;
        std::printf("%s: %dx%d, tube '%s'\n", qPrintable(ziel), h.width(), h.height(), qPrintable(roehre().nameZuLaden));
        app.quit();
    });
    app.exec();
    return rc;
}
