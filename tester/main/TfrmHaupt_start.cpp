// Start-up, shut-down, keys and the tester hand-over of the main window.
#include "tester/main/TfrmHaupt.h"
#include "tester/core/laufabbruch.h"
#include "platform/einzelinstanz.h"

#include "common/einstellungsdatei.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/fensteraufbau.h"
#include "common/fensterposition.h"
#include "common/TfrmUebersetzung.h"
#include "common/programmaufruf.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/dbase.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/updateoptionen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/lauftext.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "platform/led.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/seriellport.h"
#include "platform/shell.h"
#include "platform/ton.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/bildersuche.h"
#include "tester/database/hersteller.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/portsuche.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/schaltzustand.h"
#include "tester/main/startende.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmWarten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

QString imOrdner(const QString &ordner, const QString &datei)
{
    return Pfade::inOrdner(ordner, datei);
}

QString lokaleEinstellungen(const QString &datei)
{
    return imOrdner(bibliothek().einstellungenOrdner, datei);
}

// The easy-match table the program keeps from one run to the next.
QString easyMatchTabellenDatei()
{
    return imOrdner(bibliothek().lokaleDatenOrdner, QStringLiteral("LastVizeRavorTable.ema"));
}

QString ordnerVon(StartOrdner o)
{
    return o == StartOrdner::GemeinsameDaten ? bibliothek().globaleDatenOrdner : bibliothek().einstellungenOrdner;
}

void leserAusfuehren(const StartLeser &l)
{
    if (l.lesen)
        l.lesen(imOrdner(ordnerVon(l.ordner), QString::fromLatin1(l.datei)));
}

// F1 acts in every window of the program: the event reaches the window when none of its
// controls took the key.
class HilfeTaste : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_F1 && frmHaupt())
                frmHaupt()->F1TasteExecute();
        }
        return false;
    }
};

QLineEdit *messungNummerFeld(QWidget *haupt)
{
    return haupt->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"));
}

} // namespace

void TfrmHaupt::FensterpositionLaden(QWidget *fenster, QIODevice &datei)
{
    FensterpositionAnwenden(fenster, datei);
}

namespace {

// The start-up steps after which the shut-down may save a file: the step that read it.
constexpr int kSchrittFensterpositionen = 14;
constexpr int kSchrittAufloesung = 15;
constexpr int kSchrittAutostart = 16;
constexpr int kSchrittGemesseneRoehren = 19;
constexpr int kSchrittEasyMatch = 38;
constexpr int kSchrittLetzteRoehre = 42;
constexpr int kSchrittMessungId = 43;

// Marks a start-up step as done; false when the program is ending meanwhile (the main
// window was closed during the step), so that the start-up stops there.
bool schrittFertig(int schritt)
{
    haupt().startSchritt = schritt;
    return !ProgrammEndet();
}

// Whether the start-up has read what the given step reads; nothing counts as read before
// the start-up ran.
bool startGelesen(int schritt)
{
    const HauptZustand &h = haupt();
    return h.einmalFlag == 1 && (!h.startLaeuft || h.startSchritt >= schritt);
}

} // namespace

namespace {
void druckerkomponenteEinrichten(TfrmHaupt &h);
} // namespace

void TfrmHaupt::FormActivate()
{
    // 1. Once only.
    if (haupt().einmalFlag != 0)
        return;
    haupt().einmalFlag = 1;
    haupt().startLaeuft = true;
    // A close of the main window during the start-up ends it at its next step: every
    // step below is followed by that check.
    if (isMinimized())
        showNormal();
    QCoreApplication::processEvents();
    activateWindow();
    QCoreApplication::processEvents();
    raise();
    QCoreApplication::processEvents();
    if (!schrittFertig(1))
        return;

    // 2. Timers on; from now on the timers and the receive handler work.
    TimerEinschalten();
    EmpfangFreigeben();

    // 3.-4.
    PageControl1->setCurrentIndex(0);
    if (!haupt().programmordner.isEmpty())
        QDir::setCurrent(haupt().programmordner);

    // 5. Message texts and language.
    StandardTexteSetzen();
    if (auto *sprache = qobject_cast<TfrmUebersetzung *>(FensterVon(QStringLiteral("frmUebersetzung"))))
        sprache->actSpracheLadenExecute();
    DebugMeldung(QStringLiteral("5"));
    if (!schrittFertig(5))
        return;

    // 6. Texts other windows take from the message texts.
    SperrTexteUebernehmen();
    AbfrageTexteUebernehmen();

    // 7. Second start.
    if (haupt().zweitstart == 1 && ZweitstartCountdown())
        return;
    if (!schrittFertig(7))
        return;

    // 8. The program folder must be writable.
    if (!programmordnerPruefen())
        return;
    DebugMeldung(QStringLiteral("8"));
    if (!schrittFertig(8))
        return;

    // 9.-10. Folders, and what saves cut off by a kill left in them.
    ordnerEinrichten();
    SchreibresteEntfernen();
    // The picture folders the picture window looks into.
    BilderOrdnerFeststellen(bibliothek().programmordner);

    // 11. The protocol printer chosen last; a choice that cannot be restored is heard.
    druckerkomponenteEinrichten(*this);

    // 14. Window positions.
    EinstellungsdateiLesen(lokaleEinstellungen(QStringLiteral("Fensterpos.dat")), [](QIODevice &d) {
        for (const QString &klasse : FensterpositionsListe())
            FensterpositionLaden(FensterObjekt(klasse), d);
    });
    if (!schrittFertig(kSchrittFensterpositionen))
        return;
    // 15. Converter resolution; the test panels show only when its file is there.
    haupt().testPanels = QFileInfo::exists(lokaleEinstellungen(QStringLiteral("PicBit.dat"))) ? 1 : 0;
    double aufloesung = verbindung().aufloesung;
    AufloesungLesen(lokaleEinstellungen(QStringLiteral("PicBit.dat")), aufloesung);
    AufloesungSetzen(aufloesung);
    if (!schrittFertig(kSchrittAufloesung))
        return;

    // 16. Autostart options of the warm-up window.
    if (auto *warten = qobject_cast<TfrmWarten *>(FensterObjekt(QStringLiteral("TfrmWarten"))))
        warten->AutoStartOptionenLadenExecute();
    if (!schrittFertig(kSchrittAutostart))
        return;

    // 17. Queries compare texts without regard to case.
    dbase().grossKlein = 0;
    if (PageControl2)
        PageControl2->setCurrentIndex(0);

    // 18. Hints from message texts (of the controls that exist).
    const std::pair<const char *, int> hinweise[] = {
        {"btnKennlinienParameterSpeichern", 588}, {"tabKennlinien", 628}, {"btnMessdatenTubestock", 677},
        {"btnMessdatenTubestockID", 697},         {"btnMessdatenLaden", 678}, {"btnMessdatenSpeichern", 679},
        {"btnKurzschlusstest", 699},              {"btnBestandsdatenbank", 700}};
    for (const auto &[name, text] : hinweise)
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setToolTip(Meldungstext(text));

    // 19. The list of measured tubes from the local data folder.
    if (auto *liste = qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")))) {
        QString fehler;
        liste->lokaleDateiLaden(&fehler);
        if (!fehler.isEmpty())
            Meldung(fehler);
    }
    if (!schrittFertig(kSchrittGemesseneRoehren))
        return;

    // 21. Choice lists from the tube-type, socket and regeneration tables.
    roehrenLogik().AuswahllistenFuellen();
    if (!schrittFertig(21))
        return;

    // 23. First-start dialogs, before the settings files are read, so that a preset
    // restored there is what the program then reads.
    erststartDialoge();
    if (!schrittFertig(23))
        return;

    // 24. Settings files, each through its owner's reader.
    for (const StartLeser &l : StartEinstellungsLeser())
        leserAusfuehren(l);
    // 25. The external-program buttons.
    ExeButtonTestenExecute();

    // 26. The manufacturer list; the stock editor's legend and type grid. This program
    // only completes and saves a stock record and chooses one from the stock list.
    HerstellerListeLaden(bibliothek().programmordner);
    if (auto *maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")))) {
        maske->TubestockMaskeLaden();
        maske->RoehrenartLaden(bibliothek().programmordner);
        maske->TesterModusSetzen();
    }
    // The stock list is built at its first show: the tester's settings wait for its build.
    if (auto *liste = qobject_cast<TfrmTubestock_Liste *>(FensterObjekt(QStringLiteral("TfrmTubestock_Liste"))))
        NachAufbau(liste, [liste] { liste->TesterModusSetzen(); });

    // 29. Temperature supervision on, instrument ranges.
    ueberwachung().temperaturUeberwachung = 1;
    InstrumenteBereicheExecute();
    if (!schrittFertig(29))
        return;

    // 30.-33. Port found and opened, or test mode.
    verbindungsPort().setzeProgrammordner(bibliothek().programmordner);
    PortSchrittExecute();
    if (!schrittFertig(33))
        return;

    // 35. Row titles, system-type tables, result heading, chart-series tables.
    roehrenLogik().ZeilentitelSchreiben();
    roehrenLogik().SystemartTabellenFuellen();
    grdEmissionBezeichnenExecute();
    KennlinienTabellenFuellen();

    // 36.-39. Calibration, options, short circuit.
    const QVector<StartLeser> &leser = StartGeraeteLeser();
    for (const StartLeser &l : leser)
        leserAusfuehren(l);
    // 37. The extended live display follows its option.
    if (QWidget *anzeige = FensterVon(QStringLiteral("frmValdrixErweiterteAnzeige"))) {
        if (geraet().erweiterteAnzeige) {
            anzeige->show();
            // Opened by the program, it keeps off the main window's controls.
            NebenHauptfensterZeigen(anzeige, this, {FensterVon(QStringLiteral("TfrmValdrixBilder"))});
        } else
            anzeige->close();
    }
    InstrumenteBereicheExecute();
    // 38. The easy-match table of the last run; a refused file is logged once the last
    // tube is loaded (loading a tube clears the log).
    QString easyMatchFehler;
    if (TfrmKennlinienAuswerten *a = AuswertefensterObjekt()) {
        a->easyMatchDatei = easyMatchTabellenDatei();
        a->VizeRavorTableLadenExecute(&easyMatchFehler);
    }
    if (!schrittFertig(kSchrittEasyMatch))
        return;
    if (!schrittFertig(39))
        return;

    // 40. Regulation off and the all-off command.
    schaltung().regelungH = 0;
    schaltung().regelungA = 0;
    schaltung().regelungG2 = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
    if (!schrittFertig(40))
        return;

    // 41. The curve set and the curve charts cleared.
    KennliniendatenLoeschenExecute();

    // 42. Last tube.
    roehre().nameZuLaden = LetzteRoehreLesen(lokaleEinstellungen(QStringLiteral("LetzteRoehre.dat")));
    RoehrendatenLadenExecute();
    if (!easyMatchFehler.isEmpty()) {
        MeldungStilFehler();
        Meldung(easyMatchFehler);
        MeldungStilNormal();
    }
    if (!schrittFertig(kSchrittLetzteRoehre))
        return;

    // 43. Measurement ID.
    messungIdEinrichten();
    if (!schrittFertig(kSchrittMessungId))
        return;

    // 44. Current system.
    roehre().aktuellesSystem = 1;

    // 45. A file given on the command line.
    startDateiOeffnen();
    if (!schrittFertig(45))
        return;

    // 46. Firmware check; 47. buttons free.
    FirmwarePruefen();
    if (!schrittFertig(46))
        return;
    TastenFreigebenExecute();
    haupt().startSchritt = 47;
    haupt().startLaeuft = false;
}

namespace {

// XPrint1 for every print, and the protocol printer chosen last.
void druckerkomponenteEinrichten(TfrmHaupt &h)
{
    Drucker &d = XPrint1();
    druckerKomponenteSetzen(&d);
    h.Meldung(QStringLiteral("load 'ValdrixDrucker.dat'"));
    QCoreApplication::processEvents();
    d.setzeDruckerIndex(-1);
    QCoreApplication::processEvents();
    const int status = DruckerauswahlLaden(lokaleEinstellungen(QStringLiteral("printer_protocol.dat")));
    QCoreApplication::processEvents();
    h.Meldung(druckerauswahl().druckerstatustext);
    h.Meldung(QString());
    if (status > 0 && status != Druckerauswahl::kDateiFehlt) {
        for (int i = 0; i < 3; ++i)
            Ton::piepen(200, 500);
        WartenMs(3000);
    }
    // The print dialog's default job, its caption and the font factor of the grid print.
    if (TfrmValdrix_Drucken *d = druckdialog())
        d->startEinrichten();
    druckZustand().schriftFaktor = 5.0;
}

} // namespace

bool TfrmHaupt::programmordnerPruefen()
{
    const QString ordner = QDir::currentPath();
    bibliothek().programmordner = ordner;
    const int ergebnis = VerzeichnisSchreibtest(ordner);
    if (ergebnis == 4)
        return true;
    Ton::piepen(200, 500);
    Ton::piepen(200, 500);
    Prompt::zeigen(SchreibtestMeldung(QDir::toNativeSeparators(ordner), ergebnis));
    Programmaufruf::kannNichtLaufen();
    EmpfangSperren();
    QCoreApplication::processEvents();
    haupt().keinSpeichern = 1;
    if (beenden)
        beenden();
    return false;
}

void TfrmHaupt::ordnerEinrichten()
{
    StartOrdnerEinrichten(bibliothek().programmordner);
}

void TfrmHaupt::erststartDialoge()
{
    auto *update = qobject_cast<TfrmUpdate *>(FensterVon(QStringLiteral("frmUpdate")));
    const QString datei = UpdateOptionenDatei();
    if (QFileInfo::exists(Pfade::finden(datei))) {
        UpdateOptionenLaden(Pfade::finden(datei));
        if (bibliothek().datenerfasser.isEmpty() && update)
            update->erstinstallationZeigen(Meldungstext(633));
        return;
    }
    if (update)
        update->erstinstallationZeigen(Meldungstext(633));
    if (ProgrammEndet())
        return;
    if (auto *presets = qobject_cast<TfrmValdrix_EinstellungenSichern *>(FensterVon(QStringLiteral("frmValdrix_EinstellungenSichern")))) {
        presets->setTag(1);
        presets->erstinstallationZeigen(Meldungstext(689));
        presets->setTag(0);
    }
}

void TfrmHaupt::messungIdEinrichten()
{
    messungIdStart();
}

bool TfrmHaupt::messungIdSichern()
{
    return !startGelesen(kSchrittMessungId) || MessungIdSpeichern(lokaleEinstellungen(QStringLiteral("ID.dat")), haupt().messungId);
}

void TfrmHaupt::startDateiOeffnen()
{
    if (haupt().kommandozeile.isEmpty())
        return;
    const QString argument = StartargumentBilden(haupt().kommandozeile);
    haupt().startArgument = argument;
    switch (StartDateiArt(argument)) {
    case StartDatei::Messdaten:
        Meldung(argument);
        haupt().ladeModus = 1;
        btnMessdatenLadenClick();
        break;
    case StartDatei::Kurven:
        Meldung(argument);
        kurvenCsvUebernehmen();
        break;
    case StartDatei::Keine:
        break;
    }
}

void TfrmHaupt::closeEvent(QCloseEvent *e)
{
    FormClose();
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program, also while other windows of it are open
    // or a dialog of the start-up is showing.
    if (beenden)
        beenden();
}

void TfrmHaupt::btnEndeClick()
{
    close();
}

void TfrmHaupt::FormClose()
{
    // The shut-down's own waits are real waits, also when the close came inside a wait of a
    // running procedure; once it is done every procedure leaves at its next wait.
    Abschlussarbeit abschluss;
    // 1.-2.
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
    TimerAusschalten();
    // 3.-4. Fan off, all off, once the start-up reached the port. A command that still
    // waits for its echo (the close came during a send) gives way to them. A port that
    // vanished gets nothing: the time-out dialog must not hold up the end.
    const VerbindungsZustand &v = verbindung();
    if (schnittstelle().portSchritt == 1 && (v.testmodus || (v.port && v.port->aktiv()))) {
        LaufendeBefehleAbbrechen();
        MidiSenden(Protokoll::kLuefter, 0);
        MidiSenden(Protokoll::kAllesAus, 0);
    }
    // 5. From now on bytes of the tester change nothing.
    EmpfangSperren();
    WartenMs(400);
    // 6. The webcam window.
    if (roehrenDb().webcam.schliessen)
        roehrenDb().webcam.schliessen();
    // 7. Close the port when the start-up opened it.
    if (schnittstelle().portSchritt == 1) {
        Meldung(QStringLiteral("close COM port"));
        if (verbindung().port)
            verbindung().port->schliessen();
    }
    // 8. Save what the next start reads.
    if (haupt().keinSpeichern == 0)
        zustandSpeichern();
    // An instance that is only finishing refuses no second start.
    if (VrRunOnce1)
        VrRunOnce1->freigeben();
    // 9.
    PageControl1->setCurrentIndex(qMax(0, PageControl1->indexOf(PageControl1->findChild<QWidget *>(QStringLiteral("tabEmission")))));
    QCoreApplication::processEvents();
}

void TfrmHaupt::speicherFehler(const QString &datei)
{
    Meldung(SpeicherFehlerText(datei));
    WartenMs(2000);
}

void TfrmHaupt::zustandSpeichern()
{
    // Only what the start-up has read is written back: a close during the start-up must
    // not replace the stored state with start values.
    if (startGelesen(kSchrittLetzteRoehre)
        && !LetzteRoehreSpeichern(lokaleEinstellungen(QStringLiteral("LetzteRoehre.dat")), roehre().nameZuLaden))
        speicherFehler(QStringLiteral("LetzteRoehre.dat"));
    if (!messungIdSichern())
        speicherFehler(QStringLiteral("ID.dat"));
    if (startGelesen(kSchrittFensterpositionen)) {
        QVector<FensterPosition> positionen;
        for (const QString &klasse : FensterpositionsListe()) {
            const QWidget *w = FensterVon(klasse);
            if (klasse == QLatin1String("TfrmHaupt"))
                w = this;
            positionen.append(w ? FensterPosition{w->y(), w->x()} : FensterPosition{});
        }
        if (!FensterpositionenSpeichern(lokaleEinstellungen(QStringLiteral("Fensterpos.dat")), positionen))
            speicherFehler(QStringLiteral("Fensterpos.dat"));
    }
    if (startGelesen(kSchrittAufloesung)
        && !AufloesungSpeichern(lokaleEinstellungen(QStringLiteral("PicBit.dat")), verbindung().aufloesung))
        speicherFehler(QStringLiteral("PicBit.dat"));
    // The autostart options and the easy-match table (both windows log a failed write).
    if (startGelesen(kSchrittAutostart))
        if (auto *warten = qobject_cast<TfrmWarten *>(FensterVon(QStringLiteral("TfrmWarten"))))
            warten->AutostartOptionenSpeichernExecute();
    if (startGelesen(kSchrittEasyMatch))
        if (TfrmKennlinienAuswerten *a = AuswertefensterObjekt()) {
            a->easyMatchDatei = easyMatchTabellenDatei();
            a->VizeRavorTableSpeichernExecute();
        }
    if (startGelesen(kSchrittGemesseneRoehren))
        if (auto *liste = qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren"))))
            if (!liste->lokaleDateiSpeichern())
                speicherFehler(QStringLiteral("tuberesults.csv"));
}

void TfrmHaupt::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    if (!e->text().isEmpty())
        FormKeyPress(e->text().at(0));
    QMainWindow::keyPressEvent(e);
}

bool TfrmHaupt::FormKeyDown(int taste)
{
    switch (taste) {
    case Qt::Key_Escape:
        AbbruchSetzen(-1);
        return true;
    case Qt::Key_F2:
        F2TasteExecute();
        return true;
    case Qt::Key_F3:
        // A hand-over drives the curve window; it waits while curves are recorded (the
        // file stays for a later F3).
        if (!KennlinienlaufSperrt(QStringLiteral("F3")))
            UebergabeUebernehmen();
        return true;
    default:
        return false;
    }
}

void TfrmHaupt::FormKeyPress(QChar zeichen)
{
    QLineEdit *nummer = messungNummerFeld(this);
    if (zeichen.unicode() == 29) {
        if (QPushButton *naechste = findChild<QPushButton *>(QStringLiteral("btnNaechsteID")))
            naechste->click();
    } else if (zeichen.unicode() == 28) {
        if (static_cast<quint32>(haupt().messungId) > 1u)
            --haupt().messungId;
        if (nummer)
            nummer->setText(QString::number(haupt().messungId));
    }
}

void TfrmHaupt::F1TasteExecute()
{
    Shell::oeffnen(texte().tippsAdresse);
    Meldung(Meldungstext(872));
}

void TfrmHaupt::UebergabeUebernehmen()
{
    const QString datei = lokaleEinstellungen(QStringLiteral("uebergabe.dat"));
    // While a test runs the file stays for a later F3.
    if (haupt().tastenGesperrt) {
        Meldung(QString());
        Meldung(Meldungstext(859));
        lower();
        return;
    }
    if (!QFileInfo::exists(datei))
        return;
    Uebergabe u;
    if (UebergabeLesen(datei, u)) {
        roehre().einmalRoehre = u.bezeichnung;
        haupt().importFlag = u.importFlag != 0 ? 1 : 0;
        if (u.art == QLatin1String("rmd")) {
            haupt().startArgument = u.pfad;
            Meldung(u.pfad);
            haupt().ladeModus = 1;
            btnMessdatenLadenClick();
        } else if (u.art == QLatin1String("Valdrix.csv")) {
            haupt().startArgument = u.pfad;
            // The load button's action: it takes the one-shot name, prepares the next
            // measurement and opens the special windows the tube asks for.
            btnLadenClick();
            Meldung(u.pfad);
            kurvenCsvUebernehmen();
            roehre().einmalRoehre.clear();
            haupt().ladeModus = 0;
        }
    }
    QFile::remove(datei);
}

void hilfeTasteEinrichten(QObject *eigentuemer)
{
    qApp->installEventFilter(new HilfeTaste(eigentuemer));
}
