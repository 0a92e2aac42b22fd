// Entry of the database program: the application title, every window in the fixed order
// (the main window first), then the message loop until the main window has closed. The
// program folder (the folder of the executable) is the current folder; the program reads
// no command line.
#include "database/TfrmDBHaupt.h"
#include "database/dbfenster.h"
#include "platform/bereitmeldung.h"
#include "platform/prompt.h"
#include "platform/qtuebersetzung.h"
#include "platform/signalende.h"
#include "common/fensterregister.h"
#include "common/programmaufruf.h"

#include <QApplication>
#include <QDir>

#include <exception>

namespace {
const Programmaufruf::Angaben kAufruf{"ValdrixDatenbank", "the database program: tube database, sockets and stock", "",
                                      "It keeps its settings, tables and measurements in the folder that holds it (the program\n"
                                      "folder), which must be writable for the user who starts it."};
} // namespace

int main(int argc, char *argv[])
{
    if (const int beantwortet = Programmaufruf::beantworten(argc, argv, kAufruf); beantwortet >= 0)
        return beantwortet;
    Programmaufruf::anzeigeErwarten(kAufruf.programm);
    QApplication app(argc, argv);
    Programmaufruf::anzeigeGefunden();
    // Qt's own texts in German until the language step of the start-up chooses.
    QtUebersetzung::laden(QStringLiteral("de"));
    try {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        // The main window hides itself while a list is shown: only its close ends the program.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setApplicationName(QStringLiteral("ValdrixDatenbank"));
        DBFensterAlleErzeugen();
        if (auto *haupt = qobject_cast<TfrmDBHaupt *>(FensterVon(QStringLiteral("TfrmDBHaupt")))) {
            BereitMeldung::einrichten(haupt, [haupt] { return haupt->startBeendet(); });
            // SIGTERM, SIGINT and SIGHUP close the main window as its close box does.
            SignalEnde::Waechter signale(haupt);
            haupt->show();
            app.exec();
        }
    } catch (const std::exception &e) {
        Prompt::zeigen(QString::fromLocal8Bit(e.what()));
    }
    FensterAlleFreigeben();
    return Programmaufruf::endstatus(0);
}
