#include "database/TfrmDBHaupt.h"

#include "common/einstellungsdatei.h"
#include "common/TfrmDruckerkomponenten.h"
#include "common/TfrmUebersetzung.h"
#include "common/programmaufruf.h"
#include "common/dbase.h"
#include "common/dbase_sperre.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/fenstermass.h"
#include "common/fensterposition.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/updateoptionen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "database/dbfenster.h"
#include "database/dbzustand.h"
#include "platform/drucker.h"
#include "platform/einzelinstanz.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "platform/stringgrid.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/bildersuche.h"
#include "tester/database/bildmarke.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/hersteller.h"
#include "tester/database/listendefinition.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/etiketten/etikettvariablen.h"
#include "common/fensterregister.h"
#include "tester/ampel/ampel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QLabel *beschriftung(QWidget *eltern, const char *name, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *knopf(QWidget *eltern, const char *name, const char *text)
{
    auto *b = BenannterKnopf(eltern, name, text);
    b->setMinimumSize(190, 44);
    return b;
}

QString programmordner()
{
    return bibliothek().programmordner;
}

} // namespace

TfrmDBHaupt::TfrmDBHaupt(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmDBHaupt"));
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    auto *inhalt = new QWidget(this);
    inhalt->setAutoFillBackground(true);
    QPalette pal = inhalt->palette();
    pal.setColor(QPalette::Window, Qt::white);
    inhalt->setPalette(pal);
    setCentralWidget(inhalt);

    auto *raster = new QGridLayout(inhalt);
    auto *titel = beschriftung(inhalt, "Label1", QStringLiteral("Datenbankverwaltung"));
    QFont f = titel->font();
    f.setPointSize(16);
    f.setBold(true);
    titel->setFont(f);
    raster->addWidget(titel, 0, 0, 1, 2);
    raster->addWidget(beschriftung(inhalt, "Label5", QStringLiteral("professional-tube-testing-system")), 1, 0, 1, 2);
    auto *versionZeile = new QHBoxLayout;
    versionZeile->addWidget(beschriftung(inhalt, "Label2", QStringLiteral("Version:")));
    labVersion = beschriftung(inhalt, "labVersion", QString());
    versionZeile->addWidget(labVersion);
    versionZeile->addStretch();
    raster->addLayout(versionZeile, 2, 0, 1, 2);

    raster->addWidget(beschriftung(inhalt, "Label4", QStringLiteral("Datenbanken:")), 3, 0);
    raster->addWidget(beschriftung(inhalt, "Label6", QStringLiteral("weitere Funktionen:")), 3, 1);
    btnValdrix = knopf(inhalt, "btnValdrix", "Röhrendaten");
    btnZelArt = knopf(inhalt, "btnZelArt", "Röhren&art");
    btnZelSockel = knopf(inhalt, "btnZelSockel", "Sockel+Fassungen");
    btnRegeneri = knopf(inhalt, "btnRegeneri", "Regenerierdaten");
    btnTubestock = knopf(inhalt, "btnTubestock", "Bestandsverwaltung");
    btnDruckSchachtel = knopf(inhalt, "btnDruckSchachtel", "Druck Schachtel");
    btnInternetLinks = knopf(inhalt, "btnInternetLinks", "Internet-Links");
    btnDatenbankSenden = knopf(inhalt, "btnDatenbankSenden", "Datenbank übersenden");
    btnInfo = knopf(inhalt, "btnInfo", "&Info");
    btnProgrammende = knopf(inhalt, "btnProgrammende", "Programm be&enden");
    const QList<QPushButton *> links{btnValdrix, btnZelArt, btnZelSockel, btnRegeneri, btnTubestock};
    const QList<QPushButton *> rechts{btnDruckSchachtel, btnInternetLinks, btnDatenbankSenden, btnInfo, btnProgrammende};
    for (int i = 0; i < links.size(); ++i) {
        raster->addWidget(links[i], 4 + i, 0);
        raster->addWidget(rechts[i], 4 + i, 1);
    }
    Label3 = beschriftung(inhalt, "Label3",
                          QString::fromUtf8("Achtung: Änderungen in den Datenbanken 'Röhrenart', 'RöhrenSockel' und "
                                            "'Regenerierdaten' werden erst im Hauptprogramm ('Valdrix.exe') wirksam, "
                                            "wenn das Hauptprogramm neu gestartet wird!"));
    Label3->setWordWrap(true);
    raster->addWidget(Label3, 9, 0, 1, 2);
    labLink = beschriftung(inhalt, "labLink", HerstellerWebadresse());
    labLink->setCursor(Qt::PointingHandCursor);
    labLink->installEventFilter(this);
    raster->addWidget(labLink, 10, 0, 1, 2);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    connect(btnValdrix, &QPushButton::clicked, this, &TfrmDBHaupt::btnValdrixClick);
    connect(btnZelArt, &QPushButton::clicked, this, &TfrmDBHaupt::btnZelArtClick);
    connect(btnZelSockel, &QPushButton::clicked, this, &TfrmDBHaupt::btnZelSockelClick);
    connect(btnRegeneri, &QPushButton::clicked, this, &TfrmDBHaupt::btnRegeneriClick);
    connect(btnTubestock, &QPushButton::clicked, this, &TfrmDBHaupt::btnTubestockClick);
    connect(btnDruckSchachtel, &QPushButton::clicked, this, &TfrmDBHaupt::btnDruckSchachtelClick);
    connect(btnInternetLinks, &QPushButton::clicked, this, &TfrmDBHaupt::btnInternetLinksClick);
    connect(btnDatenbankSenden, &QPushButton::clicked, this, &TfrmDBHaupt::btnDatenbankSendenClick);
    connect(btnInfo, &QPushButton::clicked, this, &TfrmDBHaupt::btnInfoClick);
    connect(btnProgrammende, &QPushButton::clicked, this, &TfrmDBHaupt::btnProgrammendeClick);

    beenden = [] { QCoreApplication::quit(); };
    FormCreate();
    BeiAktivierung(this, [this] { FormActivate(); });
}

TfrmDBHaupt::~TfrmDBHaupt() = default;

void TfrmDBHaupt::FormCreate()
{
    DatenbankZustand &z = datenbank();
    TausenderTrennzeichenSetzen();
    const DatenbankVersion v = DatenbankVersionLesen();
    z.produktname = v.produktname;
    z.dateiversion = v.dateiversion;
    z.rechtshinweis = v.rechtshinweis;
    z.dateibeschreibung = v.dateibeschreibung;
    QApplication::setApplicationName(z.produktname);
    // The lists of this program show the picture marker in their columns with code 999;
    // its labels use the database program's set of label variables; the stock
    // percentages are coloured by the thresholds the start-up reads.
    programmAnbindung().spalte999 = RoehrenbildSpalte;
    AmpelSchwellenAnbinden();
    etikett().datenbankEdition = true;

    // The single-instance guard of the program folder: a second instance runs like the
    // first and only keeps the open-list files.
    VrRunOnce1 = new EinzelInstanz(QStringLiteral("ValdrixDatenbank"), QDir::currentPath(), this);
    if (!VrRunOnce1->pruefen() || VrRunOnce1->istZweitstart())
        VrRunOnce1Exists();

    // Scaling by H / 768 on a small screen or with a manual height (looked up in the
    // current folder: the folders are not known yet).
    const QScreen *schirm = QGuiApplication::primaryScreen();
    int h = schirm ? schirm->geometry().height() : kEntwurfsHoehe;
    z.manuelleFensterhoehe = ManuelleHoeheLesen(Pfade::finden(QStringLiteral("ManualMainWindowHeight.txt")));
    if (z.manuelleFensterhoehe != 0)
        h = z.manuelleFensterhoehe;
    // The shared windows follow the common convention with the same heights.
    BildschirmHoeheFestlegen(schirm ? schirm->geometry().height() : kEntwurfsHoehe, z.manuelleFensterhoehe);
    if (h < kEntwurfsHoehe || z.manuelleFensterhoehe != 0) {
        z.fensterhoehe = h;
        FensterSkalieren(this, h, kEntwurfsHoehe);
    }
}

void TfrmDBHaupt::VrRunOnce1Exists()
{
    datenbank().zweiteInstanz = true;
}

void TfrmDBHaupt::FormActivate()
{
    // Runs at the first activation and after a window opened from here has closed; the
    // activation that follows a message box of the start-up itself does not count.
    if (!m_startFaellig || m_geschlossen)
        return;
    m_startFaellig = false;
    ++m_startLaeufe;
    DatenbankZustand &z = datenbank();

    // F1 in any window of the program opens the help page: each window hears the key when
    // none of its controls took it.
    installEventFilter(this);
    for (const QString &klasse : DBFensterReihenfolge())
        if (QWidget *w = FensterVon(klasse))
            w->installEventFilter(this);

    // 1. Message texts and language.
    StandardTexteSetzen();
    if (auto *sprache = qobject_cast<TfrmUebersetzung *>(FensterVon(QStringLiteral("TfrmUebersetzung"))))
        sprache->actSpracheLadenExecute();
    // 2. The query form shows its tab number.
    roehrenDb().abfrageReiterAnzeigen = true;
    // 3. The default printer, document title "Valdrix".
    XPrint1().setzeDruckerIndex(-1);
    XPrint1().title = QStringLiteral("Valdrix");
    // 4. Query progress texts and lock messages.
    AbfrageTexteUebernehmen();
    SperrTexteUebernehmen();
    // 5. Queries ignore case.
    dbase().grossKlein = 0;
    // 6.
    labVersion->setText(z.dateiversion);
    // 7.-8. Program folder and folder defaults.
    const QString ordner = QDir::currentPath();
    VerzeichnisseStartwerte(ordner);
    z.pinbilderordner = ordner + QStringLiteral("/Sockel_PinNr/");
    if (roehrenDb().tabellenordner.isEmpty())
        roehrenDb().tabellenordner = ordner;
    // 9.-10. Folder settings; the record locks meet in the common data folder.
    VerzeichnissePfadeLaden();
    roehrenDb().sperrordner = bibliothek().globaleDatenOrdner;
    // 11. Picture folders: a flag once set stays set.
    auto da = [&](const QString &name) { return QFileInfo(Pfade::inOrdner(ordner, name)).isDir(); };
    RoehrenDbZustand &r = roehrenDb();
    r.roehrenbilderVorhanden = r.roehrenbilderVorhanden || da(kRoehrenbildOrdner);
    r.fassungsbilderVorhanden = r.fassungsbilderVorhanden || da(kFassungsbildOrdner);
    r.sockelfotosVorhanden = r.sockelfotosVorhanden || da(kSockelfotoOrdner);
    // 12. The program folder must be writable.
    const int test = VerzeichnisSchreibtest(ordner);
    if (test != 4) {
        Prompt::zeigen(SchreibtestMeldung(QDir::toNativeSeparators(ordner), test));
        Programmaufruf::kannNichtLaufen();
        QCoreApplication::processEvents();
        m_keinEnde = true;
        if (beenden)
            beenden();
        return;
    }
    // What saves cut off by a kill left in the folders.
    SchreibresteEntfernen();
    if (startNachSchreibtest())
        m_startBeendet = true;
}

bool TfrmDBHaupt::startNachSchreibtest()
{
    BibliothekZustand &b = bibliothek();
    const QString ordner = b.programmordner;
    // 13.-14. Evaluation thresholds and update options.
    AuswertenRoehreLaden(b.globaleDatenOrdner + QStringLiteral("options_evaluate_tube.dat"));
    const QString update = Pfade::finden(b.einstellungenOrdner + QStringLiteral("UpdateOptionen.dat"));
    if (QFileInfo::exists(update))
        UpdateOptionenLaden(update);
    // 15. The manufacturer list; a missing file stops this activation's start-up.
    const QString hersteller = Pfade::finden(Pfade::inOrdner(ordner, kHerstellerDatei));
    if (!QFileInfo(hersteller).isFile()) {
        Prompt::zeigen(QStringLiteral("Cannot open file \"") + QDir::toNativeSeparators(hersteller) + QStringLiteral("\""));
        return false;
    }
    HerstellerListeLaden(ordner);
    // 16. The print layout draws on the printer component; the default printer again.
    druckerKomponenteSetzen(&XPrint1());
    QCoreApplication::processEvents();
    XPrint1().setzeDruckerIndex(-1);
    QCoreApplication::processEvents();
    // 17. The printer chosen for this program's prints.
    const int status = DruckerauswahlLaden(b.einstellungenOrdner + QStringLiteral("printer_database.dat"));
    if (status > 0 && status != Druckerauswahl::kDateiFehlt)
        Prompt::zeigen(druckerauswahl().druckerstatustext);
    // 18. The stock editor's short type list, its kinds translated.
    auto *maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")));
    const QString arten = Pfade::finden(Pfade::inOrdner(ordner, kRoehrenartDatei));
    if (!QFileInfo(arten).isFile()) {
        Prompt::zeigen(QStringLiteral("Cannot open file \"") + QDir::toNativeSeparators(arten) + QStringLiteral("\""));
        return false;
    }
    if (maske) {
        maske->RoehrenartLaden(ordner);
        if (StringGrid *g = roehrenDb().roehrenartGrid; g && FremdspracheGewaehlt())
            for (int zeile = 0; zeile < g->rowCount(); ++zeile)
                g->setCell(2, zeile, TexteUebersetzen(g->cell(2, zeile)));
        // 19. The stock editor's legend.
        maske->TubestockMaskeLaden();
    }
    // 20. Window positions.
    EinstellungsdateiLesen(b.einstellungenOrdner + QStringLiteral("DBFensterpos.dat"), [this](QIODevice &d) {
        for (const QString &klasse : DBFensterposListe())
            FensterpositionAnwenden(klasse == QLatin1String("TfrmDBHaupt") ? this : FensterVon(klasse), d);
    });
    // 21. Operator and computer.
    RechnerUndBenutzerHolen();
    StatusBar1->showMessage(Meldungstext(922) + QLatin1Char(' ') + b.benutzername + QStringLiteral(" | ") + b.rechnername);
    // 22. Open-list files left by an instance that ended abnormally; a second instance
    // keeps those of the first.
    if (!datenbank().zweiteInstanz)
        for (const QString &name : OffeneListenDateien())
            OffeneListeEntfernen(ordner, name);
    // 23. The idle timers of the lists (not that of the socket list).
    for (const char *liste :
         {"TfrmValdrixDBValdrixListe", "TfrmTubestock_Liste", "TfrmValdrixDBZelArtListe", "TfrmValdrixDBRegeneriListe"})
        if (QWidget *w = FensterVon(QString::fromLatin1(liste)))
            if (auto *takt = w->findChild<ProgrammTakt *>(QStringLiteral("tmrIdle")))
                takt->start();
    return true;
}

void TfrmDBHaupt::FormClose()
{
    if (m_keinEnde)
        return;
    // 1. Stale record locks of every operator, wherever the lists and editors write them.
    for (const QString &ordner : SperrdateiOrdner())
        MultiUserSperrenAufraeumen(ordner);
    // 2. Window positions, whole or not at all.
    if (!m_startBeendet && bibliothek().einstellungenOrdner.isEmpty())
        return;
    QVector<FensterPosition> positionen;
    for (const QString &klasse : DBFensterposListe()) {
        const QWidget *w = klasse == QLatin1String("TfrmDBHaupt") ? this : FensterVon(klasse);
        positionen.append(w ? FensterPosition{w->y(), w->x()} : FensterPosition{});
    }
    if (!FensterpositionenSpeichern(bibliothek().einstellungenOrdner + QStringLiteral("DBFensterpos.dat"), positionen)) {
        Prompt::zeigen(QStringLiteral("error: cannot save file 'Fensterpos.dat', write protected?"));
        WartenMs(2000);
    }
}

void TfrmDBHaupt::closeEvent(QCloseEvent *e)
{
    if (!m_geschlossen) {
        m_geschlossen = true;
        FormClose();
    }
    e->accept();
    // The program ends with its main window (the hidden main window while a list is
    // shown does not count as closed).
    if (beenden)
        beenden();
}

bool TfrmDBHaupt::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1 && o->isWidgetType()
        && static_cast<QWidget *>(o)->isWindow()) {
        // The key also goes on to the window itself.
        Shell::linkOeffnen(HilfeWebadresse(), Shell::LinkArt::NurWeb);
        return false;
    }
    if (o == labLink && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
        labLinkDblClick();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TfrmDBHaupt::labLinkDblClick()
{
    Shell::linkOeffnen(HerstellerWebadresse(), Shell::LinkArt::NurWeb);
}

void TfrmDBHaupt::modalZeigen(const QString &klasse)
{
    QWidget *w = FensterVon(klasse);
    if (!w || FensterIstLeer(klasse)) {
        Prompt::zeigen(QStringLiteral("'") + klasse + QString::fromUtf8("' ist in dieser Version noch nicht verfügbar"));
        return;
    }
    hide();
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop schleife;
        while (w->isVisible())
            schleife.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Shown again: the start-up runs once more (positions and texts applied again).
    m_startFaellig = true;
    show();
    activateWindow();
}

void TfrmDBHaupt::tabellenknopf(const QString &opDatei, const QString &tabellenname, const QString &liste)
{
    const QString ordner = programmordner();
    OffeneListeAnlegen(ordner, opDatei);
    roehrenDb().tabellenname = tabellenname;
    roehrenDb().multiUserAktiv = true;
    modalZeigen(liste);
    OffeneListeEntfernen(ordner, opDatei);
    roehrenDb().multiUserAktiv = false;
}

void TfrmDBHaupt::btnValdrixClick()
{
    // The tube record editor reads its choice lists again at its next activation.
    roehrenDb().listenGeladen = false;
    tabellenknopf(QStringLiteral("ValdrixDBValdrixListe.op"), QStringLiteral("valdrix.dbf"),
                  QStringLiteral("TfrmValdrixDBValdrixListe"));
}

void TfrmDBHaupt::btnZelArtClick()
{
    tabellenknopf(QStringLiteral("ValdrixDBZelArtListe.op"), QStringLiteral("zelart.dbf"),
                  QStringLiteral("TfrmValdrixDBZelArtListe"));
}

void TfrmDBHaupt::btnZelSockelClick()
{
    tabellenknopf(QStringLiteral("ValdrixDBZelSockelListe.op"), QStringLiteral("zelsockel.dbf"),
                  QStringLiteral("TfrmValdrixDBZelSockelListe"));
}

void TfrmDBHaupt::btnRegeneriClick()
{
    tabellenknopf(QStringLiteral("ValdrixDBRegeneriListe.op"), QStringLiteral("regeneri.dbf"),
                  QStringLiteral("TfrmValdrixDBRegeneriListe"));
}

void TfrmDBHaupt::btnTubestockClick()
{
    const QString ordner = programmordner();
    const QString op = QStringLiteral("Tubestock_Liste.op");
    OffeneListeAnlegen(ordner, op);
    DatenbankDbmLaden(QStringLiteral("tubestock.dbm"));
    modalZeigen(QStringLiteral("TfrmTubestock_Liste"));
    OffeneListeEntfernen(ordner, op);
}

void TfrmDBHaupt::btnInfoClick()
{
    modalZeigen(QStringLiteral("TfrmValdrixInfo"));
}

void TfrmDBHaupt::btnDruckSchachtelClick()
{
    modalZeigen(QStringLiteral("TfrmVerpackung"));
}

void TfrmDBHaupt::btnInternetLinksClick()
{
    modalZeigen(QStringLiteral("TfrmValdrixDBInternetLinks"));
}

void TfrmDBHaupt::btnDatenbankSendenClick()
{
    modalZeigen(QStringLiteral("TfrmValdrixDBDatenbankUebersenden"));
}

void TfrmDBHaupt::btnProgrammendeClick()
{
    close();
}
