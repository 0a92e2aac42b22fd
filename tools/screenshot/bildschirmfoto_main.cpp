// Saves a picture of the main window as it lays itself out on the current screen:
// vx_bildschirmfoto <file.png> [sample folder]. The sample tables (default data/programm)
// are copied into a fresh program folder, and the main window loads the last tube
// (EF80 on a fresh folder) by the steps of the start-up; the window is put into the state
// of a start in test mode (banner shown, COM lamp off).
// vx_bildschirmfoto --fenster <folder> [sample folder] creates every window as the program
// does and saves into the folder: the main window with each of its three button tabs, the
// evaluation window with the six output curves of an EF80 recorded in test mode, the
// stock editor and the calibration assistant; further window classes named after the
// sample folder are shown as the program first shows them and saved as <class>.png.
// No port is searched or opened.
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/hersteller.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "platform/medien.h"
#include "platform/prompt.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/fenstererzeugung.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/main/startende.h"
#include "tester/core/verbindung.h"

#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/pfade.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTabWidget>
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

// Lets the window system answer: a window shown on X gets its geometry some time later.
void ereignisse()
{
    QEventLoop schleife;
    QTimer::singleShot(300, &schleife, &QEventLoop::quit);
    schleife.exec();
}

bool speichern(QWidget *w, const QString &datei)
{
    ereignisse();
    const bool ok = w->grab().save(datei);
    std::printf("%s: %dx%d\n", qPrintable(datei), w->width(), w->height());
    return ok;
}

// Every window as the program creates it, in test mode with the EF80 loaded.
int alleFenster(const QString &ziel, const QString &ordner, const QStringList &weitere)
{
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    haupt().einmalFlag = 1;
    haupt().programmordner = ordner;
    QDir::setCurrent(ordner);
    StandardTexteSetzen();
    bibliothek().programmordner = ordner;
    VerzeichnisseStartwerte(ordner);
    VerzeichnissePfadeLaden();
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    h->roehrenLogik().AuswahllistenFuellen();
    h->roehrenLogik().ZeilentitelSchreiben();
    h->roehrenLogik().SystemartTabellenFuellen();
    h->grdEmissionBezeichnenExecute();
    EmpfangFreigeben();
    TestmodusSetzen(true);
    roehre().nameZuLaden = QStringLiteral("EF80");
    h->RoehrendatenLadenExecute();
    roehre().aktuellesSystem = 1;
    h->VrScrollText1->show();
    h->VrScrollText1->setActive(true);
    h->show();
    bool ok = true;
    const char *tabs[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        h->PageControl2->setCurrentIndex(i);
        ok &= speichern(h, QDir(ziel).filePath(QStringLiteral("hauptfenster-tab-%1.png").arg(QLatin1String(tabs[i]))));
    }
    h->PageControl2->setCurrentIndex(0);

    // The output curves of system 1 (Ia and Ig2 at three screen-grid voltages), recorded in
    // test mode on the fast clock and copied into the evaluation window as the main
    // window's hand-over does; its choice dialog is confirmed as shown.
    Uhr::setzeFaktor(1000.0);
    geraet().delayKennlinie = 20;
    h->TimerEinschalten();
    h->Timer1->setInterval(0);
    h->chkG1->setChecked(false);
    h->chkAG2->setChecked(true);
    h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->click();
    kurvensatz().uebergabeArt = QStringLiteral("A-Kennlinie");
    kurvensatz().uebergabeSystem = 1;
    QTimer bestaetigen;
    bestaetigen.setInterval(5);
    QObject::connect(&bestaetigen, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            if (auto *okKnopf = d->findChild<QPushButton *>(QStringLiteral("btnOK")))
                okKnopf->click();
    });
    bestaetigen.start();
    h->KennlinienInsAuswerteFensterExecute();
    bestaetigen.stop();
    h->TimerAusschalten();
    if (TfrmKennlinienAuswerten *a = Auswertefenster()) {
        a->show();
        ok &= speichern(a, QDir(ziel).filePath(QStringLiteral("kennlinien-auswerten-6-kurven.png")));
        a->hide();
    }
    // The stock editor on the first record of the sample stock table, as the stock list
    // opens it.
    if (auto *bestand = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")))) {
        const QString tabelle = QDir(ordner).filePath(QStringLiteral("tubestock.dbf"));
        dbase_open(tabelle);
        RoehrenDbZustand &z = roehrenDb();
        z.sperrPfad = TubestockSperrPfad(tabelle);
        z.sperrBediener = bibliothek().benutzername;
        dbase().multiUser = false;
        HerstellerListeLaden(ordner);
        bestand->RoehrenartLaden(ordner);
        z.aktuellerDatensatz = 1;
        bestand->show();
        ok &= speichern(bestand, QDir(ziel).filePath(QStringLiteral("roehrenbestand.png")));
        bestand->reject();
        dbase_close();
    }
    if (QWidget *abgleich = FensterVon(QStringLiteral("TfrmAbgleichassistent"))) {
        abgleich->show();
        ok &= speichern(abgleich, QDir(ziel).filePath(QStringLiteral("abgleichassistent.png")));
        abgleich->hide();
    }
    for (const QString &klasse : weitere)
        if (QWidget *w = FensterObjekt(klasse)) {
            w->show();
            ok &= speichern(w, QDir(ziel).filePath(klasse + QStringLiteral(".png")));
            w->hide();
        }
    for (const QString &m : prompter.meldungen())
        std::printf("message box: %s\n", qPrintable(m));
    h->hide();
    FensterAlleFreigeben();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Medien::ordnerSetzen(QStringLiteral(VALDRIX_PROGRAMMORDNER_PFAD));
    if (argc >= 3 && QByteArray(argv[1]) == "--fenster") {
        const QString ziel = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        const QString muster =
            QFileInfo(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("data/programm")).absoluteFilePath();
        QTemporaryDir ordner;
        if (!ordner.isValid() || !programmordnerAnlegen(muster, ordner.path())) {
            std::fprintf(stderr, "no sample tables in %s\n", qPrintable(muster));
            return 1;
        }
        QStringList weitere;
        for (int i = 4; i < argc; ++i)
            weitere.append(QString::fromLocal8Bit(argv[i]));
        return alleFenster(ziel, ordner.path(), weitere);
    }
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
    TestmodusSetzen(true);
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
